#include "engine/app/WindowedRunner.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Multisample.h"
#include "engine/app/PngFile.h"
#include "engine/app/WindowFit.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/draw/FrameCollector.h"
#include "engine/gl/GlReadback.h"
#include "engine/ui/Overlay.h"

namespace kel {

// Joins the engine's frame: the Draw phase draws the scene, FrameEnd (after
// every OnOverlay) the labels. It outlives its runner inside the engine, so
// the runner unhooks itself when it goes.
class WindowedRunner::DrawSystem final : public EngineSystem {
public:
    // Null while no runner is alive; the engine may go on running frames then, and both hooks do
    // nothing.
    WindowedRunner* runner = nullptr;
    void Draw() override {
        if (runner) runner->DrawScene();
    }
    void FrameEnd() override {
        if (runner) runner->DrawLabels();
    }
};

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define KEL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEL_LEAK_CHECKED 1
#endif
#endif

// The leak check at exit names a GL driver's memory only while the driver's
// code is mapped: Mesa unloads it when the display closes, and what its globals
// held then shows as a leak of no module (or of a wrong one), which no
// suppression can name. A sanitizer build keeps the driver loaded, so its
// memory stays reachable and scripts/lsan.supp's rule for it can match.
void KeepGlDriverLoadedForTheLeakCheck() {
#ifdef KEL_LEAK_CHECKED
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so") || name.find("/libgallium") != std::string_view::npos)
                static_cast<std::vector<std::string>*>(out)->emplace_back(name);
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

#if !defined(__EMSCRIPTEN__)
constexpr int kPausedWaitMs = 100;  // how long a paused window sleeps for SDL's events
#endif
constexpr Color kBars{0.08f, 0.08f, 0.1f, 1};  // beside the portrait column of a wide window

// SDL reads these when the window and context are created, so they must be set before
// SDL_CreateWindow. The request is ES 3.0 or core 3.3.
void SetContextAttributes(GlApi api) {
    bool es = api == GlApi::Es;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// The display's usable area (no task bars) less the window's frame, when the
// window manager tells it.
glm::ivec2 UsableArea(SDL_Window* window) {
    // Without a window the first display is measured, and a failed display lookup falls back to it
    // too. The {0, 0} returned on failure makes FitWindowSize keep the full logical size.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0, &usable) != 0)
        return {0, 0};
    int top = 0, left = 0, bottom = 0, right = 0;
    if (window && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        usable.w -= left + right;
        usable.h -= top + bottom;
    }
    return {usable.w, usable.h};
}

// The renderer's own name. A browser tells a page "WebKit WebGL" whatever
// draws; its debug extension, where it offers it, names the GPU (or the
// software rasterizer, SwiftShader) behind.
std::string RendererName() {
#if defined(__EMSCRIPTEN__)
    char unmasked[256] = "";
    EM_ASM(
        {
            var ext = GLctx && GLctx.getExtension('WEBGL_debug_renderer_info');
            var name = ext && GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL);
            stringToUTF8(name ? String(name) : String(), $0, $1);
        },
        unmasked, sizeof unmasked);
    if (*unmasked) return unmasked;
#endif
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

// The context the driver gave, which may be newer than the one asked for:
// "OpenGL ES 3.2 Mesa 22.3.6 on llvmpipe (...)".
std::string ContextName() {
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return std::string(value ? reinterpret_cast<const char*>(value) : "?");
    };
    std::string version = text(GL_VERSION);
    if (!version.starts_with("OpenGL ES")) version = "OpenGL " + version;
    std::string renderer = RendererName();
    return version + " on " + (renderer.empty() ? "?" : renderer);
}

// SDL falls back to drivers that show nothing when no display is reachable;
// they are only wanted when SDL_VIDEODRIVER asks for them.
bool ShowsOnADisplay() {
    // A driver named in the environment is accepted as it is, even one that shows nothing, so
    // tests can ask for "dummy" or "offscreen".
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    return driver != "offscreen" && driver != "dummy";
}

}  // namespace

WindowedRunner::WindowedRunner(Engine& engine, WindowSettings settings)
    : engine_(engine), settings_(std::move(settings)) {
    if (!OpenWindow()) return;
    renderer_ = std::make_unique<gl::GlRenderer>();
    if (!renderer_->Ok()) {
        error_ = "window: " + renderer_->Error();
        return;
    }
    ChooseSamples();
    drawSystem_ = engine_.GetSystem<DrawSystem>();
    if (!drawSystem_) drawSystem_ = engine_.AddSystem(std::make_unique<DrawSystem>());
    drawSystem_->runner = this;
    resolutionRequests_ = Screen::ResolutionRequests();
    lastFrameTicks_ = SDL_GetPerformanceCounter();
    events_.onAway = [this](Away reason, bool away) { SetAway(reason, away); };
    events_.windowId = SDL_GetWindowID(window_);
}

void WindowedRunner::SetAway(Away reason, bool away) {
    const bool was = Paused();
    const unsigned bit = 1u << static_cast<unsigned>(reason);
    away_ = away ? away_ | bit : away_ & ~bit;
    if (Paused() == was) return;
    // A phone may take the GL context while the app is away: one that does
    // not come back is made anew.
    if (!Paused() && context_ && SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        log::Info(std::string("window: the GL context did not come back (") + SDL_GetError() + ")");
        RecreateContext();
    }
    if (Paused()) {
        log::Info(std::string("app: paused, ") +
                  (reason == Away::Background  ? "in the background"
                   : reason == Away::NoContext ? "the drawing context is lost"
                                               : "the window is minimised or hidden"));
    } else {
        log::Info("app: resumed");
        back_ = true;
    }
    engine_.SetPaused(Paused());
}

bool WindowedRunner::StartVideo() {
    // A display that is there but too busy to answer at once gets two more tries.
    for (int attempt = 0;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error_ = std::string("window: SDL video failed to start: ") + SDL_GetError();
            return false;
        }
        if (ShowsOnADisplay()) return true;
        // SDL keeps its chosen driver while the subsystem is up; only shutting it down lets the
        // next attempt pick again. Attempts 0, 1 and 2 with two waits of 250 ms give a display
        // about half a second. An outright SDL failure is not retried.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (attempt == 2) {
            noDisplay_ = true;
            error_ = "no display: run with --headless, or under xvfb-run";
            return false;
        }
        SDL_Delay(250);
    }
}

bool WindowedRunner::OpenWindow() {
    if (!StartVideo()) return false;
    sdlStarted_ = true;
#if defined(__ANDROID__)
    settings_.gl = GlApi::Es;
#endif
    SetContextAttributes(settings_.gl);
    // A phone holds the game upright; a desktop window wider than tall shows
    // it in a centred column (GameAreaOf).
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
#if defined(__ANDROID__)
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
#else
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
#endif
    if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    glm::ivec2 size = FitWindowSize(settings_.logicalSize, UsableArea(nullptr));
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               flags);
    if (!window_) {
        error_ = std::string("window: cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (!settings_.fullscreen) FitToDisplay();  // now that the frame around it is known
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("window: no ") + RequestedContextName(settings_.gl) + " context: " + SDL_GetError();
        return false;
    }
    KeepGlDriverLoadedForTheLeakCheck();
    // Vsync where the display has it; the pacer sleeps out the rest.
    SetSwapInterval();
    FollowResolutionRequests();
    UpdateDrawableSize();
    log::Info("window: " + std::to_string(WindowSize().x) + "x" + std::to_string(WindowSize().y) + " (" +
              std::to_string(drawable_.x) + "x" + std::to_string(drawable_.y) + " pixels), " +
              SDL_GetCurrentVideoDriver() + ", " + ContextName() + (vsync_ ? ", vsync" : ""));
    return true;
}

WindowedRunner::~WindowedRunner() {
    if (drawSystem_) drawSystem_->runner = nullptr;
    if (context_) {
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
        renderer_.reset();
        DropFramebuffers(true);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowedRunner::SetSwapInterval() {
    vsync_ = !settings_.unthrottled && SDL_GL_SetSwapInterval(1) == 0;
    if (settings_.unthrottled) SDL_GL_SetSwapInterval(0);
}

void WindowedRunner::DropFramebuffers(bool deleteThem) {
    if (deleteThem) {
        for (unsigned* buffer : {&offscreen_, &multisampled_})
            if (*buffer) glDeleteFramebuffers(1, buffer);
        for (unsigned* image : {&offscreenColor_, &offscreenDepth_, &multisampledColor_, &multisampledDepth_})
            if (*image) glDeleteRenderbuffers(1, image);
    }
    for (unsigned* name : {&offscreen_, &multisampled_, &offscreenColor_, &offscreenDepth_, &multisampledColor_,
                           &multisampledDepth_})
        *name = 0;
    offscreenSize_ = {0, 0};
}

bool WindowedRunner::RecreateContext() {
    if (!window_ || !context_ || !renderer_) return false;
    // What the old context holds is deleted while it still answers; a lost
    // one took it along, and nothing is current while its names are let go.
    const bool answers = SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
    if (!answers) SDL_GL_MakeCurrent(window_, nullptr);
    gl::RendererSettings kept = renderer_->settings;
    renderer_.reset();
    DropFramebuffers(answers);
#if defined(__EMSCRIPTEN__)
    // A browser gives a lost context back itself (webglcontextrestored), the
    // same one on the same canvas, empty: only what it held is made again.
    // (Deleting it would take the page's input handlers along: Emscripten
    // drops every handler on the canvas with its context.)
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
#else
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("window: no new ") + RequestedContextName(settings_.gl) + " context: " + SDL_GetError();
        quit_ = true;
        return false;
    }
    SetSwapInterval();
#endif
    // Programs, textures, meshes, buffers, atlas pages and strings are built
    // again from the scene's own data as they are next drawn.
    renderer_ = std::make_unique<gl::GlRenderer>(std::move(kept));
    if (!renderer_->Ok()) {
        error_ = "window: " + renderer_->Error();
        quit_ = true;
        return false;
    }
    samples_ = 0;
    ChooseSamples();
    ++contextsMade_;
    log::Info("window: a new GL context (" + ContextName() + "), everything drawn is built again");
    return true;
}

glm::ivec2 WindowedRunner::WindowSize() const {
    glm::ivec2 size{0, 0};
    if (window_) SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void WindowedRunner::UpdateDrawableSize() {
    SDL_GL_GetDrawableSize(window_, &windowPixels_.x, &windowPixels_.y);
    GameArea area = GameAreaOf(windowPixels_, settings_.logicalSize);
    gameOrigin_ = area.origin;
    drawable_ = area.size;
    events_.origin = glm::vec2(gameOrigin_);
    Screen::SetSize(drawable_.x, drawable_.y);
}

// Compares a running count of requests, not sizes, so each change is looked at once. The count is
// stored before the checks below, which keeps a declined request from being examined again every
// frame.
void WindowedRunner::FollowResolutionRequests() {
    if (Screen::ResolutionRequests() == resolutionRequests_) return;
    resolutionRequests_ = Screen::ResolutionRequests();
    glm::ivec2 requested{Screen::RequestedWidth(), Screen::RequestedHeight()};
    // Full screen stays the player's choice (--fullscreen) on a desktop; the size is honoured.
    if (settings_.keepSize || requested.x <= 0 || requested.y <= 0 || requested == settings_.logicalSize) return;
    settings_.logicalSize = requested;
    if (!settings_.fullscreen) FitToDisplay();
}

// With 720x1280 wanted and 1920x1040 usable, the scale is 1040 / 1280 = 0.8125 and the window
// becomes 585x1040. An unchanged size is not sent to SDL.
void WindowedRunner::FitToDisplay() {
    glm::ivec2 size = FitWindowSize(settings_.logicalSize, UsableArea(window_));
    if (size != WindowSize()) SDL_SetWindowSize(window_, size.x, size.y);
}

namespace {

// A framebuffer of one colour and one depth image `samples` deep (0: plain),
// made on first use and sized anew; false when the driver refuses it.
bool SizeFramebuffer(unsigned& framebuffer, unsigned& color, unsigned& depth, glm::ivec2 size, int samples) {
    // The names are made once and kept; later calls only replace the storage behind them. The
    // framebuffer is left bound, so a caller must bind its own target afterwards.
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

void WindowedRunner::ChooseSamples() {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    std::string renderer = RendererName();
    samples_ = MultisampleSamples(renderer, settings_.multisample, most, settings_.multisampleInSoftware);
    if (samples_)
        log::Info("multisample: " + std::to_string(samples_) + "x");
    else if (settings_.multisample > 1 && IsSoftwareRasterizer(renderer))
        log::Info("multisample: off, as " + renderer + " rasterizes in software");
}

void WindowedRunner::EnsureOffscreen() {
    // Runs every frame that uses the buffers but reallocates only when the drawable size has
    // changed.
    if (offscreen_ && offscreenSize_ == drawable_) return;
    offscreenSize_ = drawable_;
    SizeFramebuffer(offscreen_, offscreenColor_, offscreenDepth_, drawable_, 0);
    if (samples_ && !SizeFramebuffer(multisampled_, multisampledColor_, multisampledDepth_, drawable_, samples_)) {
        log::Info("multisample: the driver refused " + std::to_string(samples_) + "x; drawing without");
        // Multisampling then stays off for the rest of the run. ThroughOffscreen depends on this
        // value, so without keepLastFrame the frame now goes straight to the window.
        samples_ = 0;
    }
}

void WindowedRunner::DrawScene() {
    renderer_->Draw(collector_.Collect(glm::vec2(drawable_)));
}

// Comes after DrawScene in the same frame so that labels lie on top, and closes the renderer's
// frame.
void WindowedRunner::DrawLabels() {
    renderer_->DrawLabels(overlay::TakeCommands(), glm::vec2(drawable_));
    renderer_->EndFrame();
}

bool WindowedRunner::Step() {
    if (!Ok()) return false;
    glm::ivec2 window = WindowSize();
    glm::vec2 pixelsPerPoint = window.x > 0 && window.y > 0 ? glm::vec2(windowPixels_) / glm::vec2(window) : glm::vec2(1);
    SdlEventPump::Result events = events_.Pump(pixelsPerPoint, glm::vec2(windowPixels_));
    if (events.quit) quit_ = true;
    if (events.deviceReset && !Paused()) RecreateContext();
    if (Paused()) {
        // Nothing to draw or step: sleep until SDL has something to say. (Not
        // in a browser: its animation frame waits, and a wait here holds the page.)
#if !defined(__EMSCRIPTEN__)
        if (!quit_) SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
#endif
        return !quit_;
    }
    FollowResolutionRequests();
    if (events.resized) UpdateDrawableSize();
    if (beforeFrame) beforeFrame();

    if (ThroughOffscreen()) EnsureOffscreen();
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ ? multisampled_ : ThroughOffscreen() ? offscreen_ : 0);
    std::uint64_t now = SDL_GetPerformanceCounter();
    double delta = static_cast<double>(now - lastFrameTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastFrameTicks_ = now;
    float step = framesShown_ == 0 || back_ ? 1.0f / 60.0f : static_cast<float>(delta);
    back_ = false;
    engine_.Frame(settings_.fixedDelta > 0 ? settings_.fixedDelta : step);
    if (engine_.QuitRequested()) quit_ = true;
    if (!renderer_->Ok()) {  // a shader the driver refused, found when first drawn with
        error_ = "window: " + renderer_->Error();
        quit_ = true;
    }

    // The samples resolved into a plain buffer of the same format (as OpenGL
    // ES wants), which is then copied to the window.
    if (samples_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, offscreen_);
        glBlitFramebuffer(0, 0, drawable_.x, drawable_.y, 0, 0, drawable_.x, drawable_.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    if (ThroughOffscreen()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (InAColumn()) {
            // The bars beside the column; GL's rows run bottom up, the column spans them all.
            glViewport(0, 0, windowPixels_.x, windowPixels_.y);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(kBars.r, kBars.g, kBars.b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBlitFramebuffer(0, 0, drawable_.x, drawable_.y, gameOrigin_.x, 0, gameOrigin_.x + drawable_.x, drawable_.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // The window as shown, bars and all, read before the swap leaves it undefined.
        if (InAColumn() && settings_.keepLastFrame) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            windowFrame_ = gl::ReadFramebuffer(windowPixels_.x, windowPixels_.y);
        }
    }
    SDL_GL_SwapWindow(window_);
    ++framesShown_ == 1 ? report_.FirstFrameShown() : report_.FrameShown();
#if !defined(__EMSCRIPTEN__)  // in the browser the animation frame paces them
    if (!settings_.unthrottled) pacer_.Wait(Time::TargetFrameRate());
#endif
    return !quit_;
}

long long WindowedRunner::Run(std::optional<long long> frames) {
    const long long from = framesShown_;
    while (!quit_ && (!frames || framesShown_ - from < *frames))
        if (!Step() && !Ok()) break;
    return framesShown_ - from;
}

// Reads the offscreen buffer because the window's back buffer is undefined after a swap.
// `offscreenSize_` is the size that picture was drawn at, while `drawable_` may have moved on
// since.
Texture WindowedRunner::LastFrame() {
    if (!settings_.keepLastFrame || !offscreen_) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen_);
    Texture picture = gl::ReadFramebuffer(offscreenSize_.x, offscreenSize_.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return picture;
}

Texture WindowedRunner::WindowFrame() { return InAColumn() ? windowFrame_ : LastFrame(); }

bool WindowedRunner::SaveScreenshot(const std::string& path) { return SavePng(WindowFrame(), path); }

}  // namespace kel
