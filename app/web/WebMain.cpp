// kelvorin in the browser: the page (index.html, page.js) hands the flags over
// as the program's arguments, pre.js has mounted the kept save folder at
// /save, the asset pack is at /kelvorin.pak (kelvorin.data), and the frames come from the browser's animation frame
// (emscripten_set_main_loop), one WindowedGame::Step each. main returns at
// once; the game lives on the heap for the page's whole life.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "app/Options.h"
#include "app/Services.h"
#include "content/common/Comfort.h"
#include "engine/core/Log.h"
#include "engine/app/WindowedRunner.h"

void ProvideLinkedLibraries();

namespace {

struct WebRun {
    std::unique_ptr<RunServices> services;
    std::unique_ptr<WindowedGame> game;
    double stepMs = 0;  // inside Step, every frame shown but the first
};

// An exception nobody caught would reach the page as a bare number: its text
// goes to the log first, and the frames stop.
void Stopped(const char* where, const std::exception* error) {
    std::fprintf(stderr, "kelvorin: stopped by an exception %s: %s\n", where, error ? error->what() : "(not a std::exception)");
    emscripten_cancel_main_loop();
}

WebRun* g_run = nullptr;  // the page's one run, for the page's events below

void Frame(void* arg) {
    auto* run = static_cast<WebRun*>(arg);
    try {
        double before = emscripten_get_now();
        bool more = run->game->Step();
        long long shown = run->game->Window()->FramesShown();
        if (shown > 1) run->stepMs += emscripten_get_now() - before;
        // For whoever drives the page: the frames shown (a paused game shows
        // none), when the first was, and the time the frames took here.
        EM_ASM({
            if ($0 > 0 && !Module.firstFrameAt) Module.firstFrameAt = performance.now();
            Module.framesShown = $0;
            Module.stepMs = $1;
        }, static_cast<double>(shown), run->stepMs);
        if (more) return;
        int code = run->game->End();
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, code);
    } catch (const std::exception& error) {
        Stopped("in a frame", &error);
    } catch (...) {
        Stopped("in a frame", nullptr);
    }
}

int Start(int argc, char** argv) {
    ProvideLinkedLibraries();
    ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    Options& options = parsed.options;
    options.gles = true;  // WebGL 2 is OpenGL ES 3.0
    auto* run = g_run = new WebRun;  // for the page's life
    run->services = std::make_unique<RunServices>(options);
    if (!run->services->Ok()) {
        std::fprintf(stderr, "%s\n", run->services->Error().c_str());
        return 2;
    }
    run->game = std::make_unique<WindowedGame>(options);
    if (!run->game->Started()) return 1;
    emscripten_set_main_loop_arg(Frame, run, 0, 0);
    return 0;
}

}  // namespace

// page.js: the page hidden or left (1), or shown again (0). The game pauses
// at once, sound included, instead of at the next animation frame, which a
// hidden page never gets.
extern "C" EMSCRIPTEN_KEEPALIVE void kelvorin_page_hidden(int hidden) {
    if (kel::WindowedRunner* window = g_run && g_run->game ? g_run->game->Window() : nullptr)
        window->SetAway(kel::Away::Background, hidden != 0);
}

// page.js: the canvas's WebGL context lost (1), or given back (0). Nothing is
// drawn meanwhile; given back, everything drawn is built again.
extern "C" EMSCRIPTEN_KEEPALIVE void kelvorin_context_lost(int lost) {
    kel::WindowedRunner* window = g_run && g_run->game ? g_run->game->Window() : nullptr;
    if (!window) return;
    if (!lost) window->RecreateContext();
    window->SetAway(kel::Away::NoContext, lost != 0);
}

// page.js: the system asks for less motion (1) or no longer does (0), once
// the game runs and at every change; a change is said in the log.
extern "C" EMSCRIPTEN_KEEPALIVE void kelvorin_reduced_motion(int asks) {
    static bool asked = false;
    if ((asks != 0) == asked) return;
    asked = asks != 0;
    content::comfort::SetSystemReducedMotion(asked);
    kel::log::Info(asked ? "comfort: the system asks for less motion" : "comfort: the system no longer asks for less motion");
}

int main(int argc, char** argv) {
    try {
        return Start(argc, argv);
    } catch (const std::exception& error) {
        Stopped("at start", &error);
    } catch (...) {
        Stopped("at start", nullptr);
    }
    return 1;
}
