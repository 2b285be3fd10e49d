// The floor for the windowed figures: an SDL window with the same GL context
// as the game's that only clears and swaps, unthrottled, printing the same
// line as `kelvorin --bench-frames N`. Usage: empty_window [frames] (default 600).
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

#include "engine/app/FrameReport.h"

// Returns 1 if SDL, the window or the context fails, and 0 otherwise. An argument that is not a
// number parses as 0, so the loop draws no frame.
int main(int argc, char** argv) {
    long long frames = argc > 1 ? std::atoll(argv[1]) : 600;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
        return 1;
    }
    // These attributes must be set before the window and context are created, because SDL reads
    // them at that point.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    // A null window skips context creation, so the one check below covers both failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
        return 1;
    }
    // With interval 0 a swap does not wait for vertical sync, which would otherwise cap the frame
    // rate being measured.
    SDL_GL_SetSwapInterval(0);
    int width = 0, height = 0;
    // The size in pixels, which can exceed 720x1280 on a high-DPI display.
    SDL_GL_GetDrawableSize(window, &width, &height);

    kel::FrameReport report;
    bool quit = false;
    for (long long i = 0; i < frames && !quit; ++i) {
        // The whole queue is drained each frame. After a quit event the current frame is still
        // drawn and counted.
        SDL_Event e;
        while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
        glViewport(0, 0, width, height);
        glClearColor(0.2f, 0.4f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        i == 0 ? report.FirstFrameShown() : report.FrameShown();
    }
    std::printf("%s\n", report.Line("empty_window", width, height).c_str());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
