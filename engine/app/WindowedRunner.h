#pragma once
// Runs an engine in a real window: SDL2 with an OpenGL 3.3 core or OpenGL ES
// 3.0 context (always ES on phones) and the GL renderer. One Step is one frame:
//   1. SDL events -> Input (SdlEventPump): pointer, arrow keys, quit, resize,
//      the app leaving the screen and coming back (SetAway)
//   2. beforeFrame (the autoplay harness)
//   3. Engine::Frame with the real time since the previous frame (or the
//      settings' fixedDelta); its Draw
//      phase draws cameras and canvases, its FrameEnd the overlay labels
//   4. swap, then sleep out the rest of the target frame rate's period
//      (vsync first where the display has it)
//
// The window asks for the logical size (720 x 1280 portrait), scaled down
// to fit the display's usable area, or covers the display (fullscreen). It is
// high-DPI aware: Screen and Device get the drawable size in pixels. A later
// Screen::SetResolution of another size refits the window (unless keepSize).
//
// Off the screen (SetAway: the app in the background, the window minimised;
// a browser's page hidden) the engine is paused (Engine::SetPaused: no
// physics step, no Update, sound paused, waiting saves tried) and a Step only
// reads events, waiting for the next one, and draws nothing: a phone's app
// must not touch GL in the background. The first frame back counts one
// frame's time, as the first frame of all does, not the time away.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/app/FramePacer.h"
#include "engine/app/FrameReport.h"
#include "engine/app/GlApi.h"
#include "engine/app/SdlEventPump.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Texture.h"
#include "engine/draw/FrameCollector.h"
#include "engine/gl/GlRenderer.h"

struct SDL_Window;

namespace kel {

struct WindowSettings {
    std::string title = "Kelvorin";
    glm::ivec2 logicalSize{720, 1280};
    bool fullscreen = false;   // desktop full screen instead of a window
    // The size stands for a phone's screen, which no game request changes:
    // Screen::SetResolution leaves the window as it is.
    bool keepSize = false;
    GlApi gl = GlApi::Desktop;  // ignored on Android, where it is always ES
    bool unthrottled = false;  // benchmarks: no vsync, no sleep
    // Benchmarks: every frame advances the game by this many seconds instead
    // of the real time, so a seeded run shows the same frames on any machine.
    float fixedDelta = 0;
    // Draws through an offscreen buffer so LastFrame/SaveScreenshot can read
    // the frame after it was shown (costs one copy per frame).
    bool keepLastFrame = false;
    // Samples a pixel for smooth edges, where the GPU draws in hardware
    // (Multisample.h); a software rasterizer draws single-sampled unless
    // `multisampleInSoftware`. The frame is drawn into a multisampled buffer
    // and resolved into the offscreen one before it is shown.
    int multisample = 4;
    bool multisampleInSoftware = false;
};

class WindowedRunner {
public:
    WindowedRunner(Engine& engine, WindowSettings settings = {});
    ~WindowedRunner();
    WindowedRunner(const WindowedRunner&) = delete;
    WindowedRunner& operator=(const WindowedRunner&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // SDL found no display and fell back to a driver that shows nothing
    // (unless SDL_VIDEODRIVER asked for it): Error() says how to run instead.
    bool NoDisplay() const { return noDisplay_; }

    // Runs once before every frame, after the events were read.
    std::function<void()> beforeFrame;

    // One frame; false once quitting was asked for (the window closed, the
    // game's Engine::RequestQuit).
    bool Step();
    // Steps until quit or `frames` frames were shown (all of them without a
    // limit); returns how many were. Steps while paused show none.
    long long Run(std::optional<long long> frames = std::nullopt);
    void RequestQuit() { quit_ = true; }
    // The app left the screen for `reason` (away) or that reason ended. SDL's
    // events call it from Step; a platform with a signal of its own (a
    // browser's visibilitychange) calls it too. Paused while any reason holds.
    void SetAway(Away reason, bool away);
    bool Paused() const { return away_ != 0; }

    // A new GL context for the window, and everything drawn from the old one
    // built again: the renderer's programs, textures, meshes, buffers, atlas
    // pages and strings (made anew from the scene's own data as they are next
    // drawn) and the runner's frame buffers. Step calls it on
    // SDL_RENDER_DEVICE_RESET and when the context does not come back with
    // the app; a platform that loses its context another way (a browser's
    // webglcontextlost) calls it too. The renderer's settings carry over.
    // False, with Error(), when no new context can be made.
    bool RecreateContext();
    int ContextsMade() const { return contextsMade_; }  // by RecreateContext
    long long FramesShown() const { return framesShown_; }
    bool QuitRequested() const { return quit_; }

    // The last frame drawn, top row first (needs keepLastFrame; else empty).
    Texture LastFrame();
    // The last frame as the window showed it: LastFrame, or in a wide window
    // the whole window, the bars beside the column included. A screenshot.
    Texture WindowFrame();
    bool SaveScreenshot(const std::string& path);

    // The game's pixels: the whole window's, or the centred portrait column
    // of a window wider than tall (GameAreaOf). Screen, the frame read back
    // and the pointer all count in these.
    glm::ivec2 DrawableSize() const { return drawable_; }
    glm::ivec2 WindowPixels() const { return windowPixels_; }
    glm::ivec2 GameOrigin() const { return gameOrigin_; }  // the column's left edge, in window pixels
    int Samples() const { return samples_; }  // a pixel; 0 when not multisampled
    glm::ivec2 WindowSize() const;
    bool VsyncOn() const { return vsync_; }
    gl::GlRenderer& Renderer() { return *renderer_; }
    const FrameReport& Report() const { return report_; }
    SDL_Window* Window() const { return window_; }

private:
    class DrawSystem;
    friend class DrawSystem;

    bool StartVideo();
    void SetSwapInterval();
    // Forgets the offscreen buffers' names, deleting them first when their context answers.
    void DropFramebuffers(bool deleteThem);
    bool OpenWindow();
    void UpdateDrawableSize();
    void FollowResolutionRequests();
    void FitToDisplay();
    void ChooseSamples();
    bool InAColumn() const { return drawable_ != windowPixels_; }
    bool ThroughOffscreen() const { return settings_.keepLastFrame || samples_ > 0 || InAColumn(); }
    void EnsureOffscreen();
    void DrawScene();
    void DrawLabels();

    Engine& engine_;
    WindowSettings settings_;
    std::string error_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    bool noDisplay_ = false;
    bool vsync_ = false;
    bool quit_ = false;
    glm::ivec2 drawable_{0, 0};      // the game's
    glm::ivec2 windowPixels_{0, 0};  // the whole window's
    glm::ivec2 gameOrigin_{0, 0};
    Texture windowFrame_;  // with keepLastFrame in a column: the window as last shown
    int resolutionRequests_ = 0;
    std::unique_ptr<gl::GlRenderer> renderer_;
    FrameCollector collector_;  // the draw list, kept from frame to frame
    DrawSystem* drawSystem_ = nullptr;
    SdlEventPump events_;
    FramePacer pacer_;
    FrameReport report_;
    long long framesShown_ = 0;
    int contextsMade_ = 0;
    unsigned away_ = 0;    // a bit for each Away reason that holds
    bool back_ = false;    // the next frame is the first one after a pause
    std::uint64_t lastFrameTicks_ = 0;
    // The offscreen buffer of keepLastFrame, and the multisampled one resolved into it.
    unsigned offscreen_ = 0, offscreenColor_ = 0, offscreenDepth_ = 0;
    unsigned multisampled_ = 0, multisampledColor_ = 0, multisampledDepth_ = 0;
    glm::ivec2 offscreenSize_{0, 0};
    int samples_ = 0;
};

}  // namespace kel
