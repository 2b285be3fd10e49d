#include "app/GameRun.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/Autoplay.h"
#include "app/PlayWatch.h"
#include "app/RunTape.h"
#include "app/StopSignals.h"
#include "engine/platform/sdk/desktop/DesktopSdk.h"
#include "content/common/Comfort.h"
#include "content/Content.h"
#include "content/ui/Presentation.h"
#include "content/ui/SdkOverlay.h"
#include "content/scenes/TowerScene.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/app/WindowedRunner.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdk/NativeBridge.h"
#include "engine/platform/Assets.h"
#include "engine/platform/PrefsRetry.h"
#include "engine/picture/PictureCodec.h"
#include "engine/text/TextRasterizer.h"
#include "engine/web/WebRequest.h"
#include "engine/ui/UiSystem.h"
#include "src/push/XPush.h"

namespace {

kel::DesktopSdk* DesktopSdkInUse() { return dynamic_cast<kel::DesktopSdk*>(kel::Innermost(kel::Service<kel::NativeBridge>::Get())); }

// The systems both run paths join to the frame: the desktop SDK's simulated
// views (when that SDK is in use), waiting preference writes and the interface.
// The installed assets are chosen first: the window's labels read their fonts
// when it opens, before the boot scene.
void InstallSystems(kel::Engine& engine) {
    kel::Assets::UseInstalled();
#if defined(__ANDROID__)
    // No system CA bundle for libcurl on a phone: the one the app ships.
    if (auto bundle = kel::Assets::Read("certs/ca-certificates.crt"))
        kel::WebRequest::TrustCertificates(std::string(bundle->begin(), bundle->end()));
    else
        kel::log::Error("web: no certs/ca-certificates.crt in the app's assets; https requests will fail");
#endif
    engine.AddSystem(std::make_unique<kel::PrefsRetry>());
    engine.AddSystem(std::make_unique<kel::AudioPause>());
    if (kel::DesktopSdk* desktop = DesktopSdkInUse())
        engine.AddSystem(std::make_unique<kel::DesktopSdkTicker>(*desktop));
    kel::InstallUi(engine);
}

void LoadBootScene(kel::Engine& engine, const Options& options) {
    content::SetPlayFeedback(!options.noEffects);
    content::comfort::SetFlags(options.reducedMotion, options.highContrast);
    content::comfort::Load();
    content::RegisterContent();
    engine.LoadSceneNow("boot");
}

// With --autoplay and --levels but no --frames: half an hour of play at the most.
constexpr long long kAutoplayFrameCap = 30LL * 60 * 60;

std::unique_ptr<Autoplay> MakePlayer(const Options& options) {
    if (!options.autoplay) return nullptr;
    AutoplaySettings settings{options.autoplaySkill, options.levels};
    settings.visitShop = options.autoplayShop;
    if (options.seed) settings.seed = *options.seed;
    return std::make_unique<Autoplay>(settings);
}

// Asked for level-ups and did not get them: say why, and say so in the exit code.
int AutoplayExitCode(const Options& options, const Autoplay* player, long long frames) {
    if (!options.levels || !player || player->Done()) return 0;
    kel::log::Error("autoplay: reached " + std::to_string(player->Stats().levelUps) + " of " +
                    std::to_string(*options.levels) + " level-ups in " + std::to_string(frames) + " frames");
    return 1;
}

// What reaches the game before each frame: the automatic player's input (or,
// without one, a watcher's lines), then the recorder's or replayer's gate.
struct FrameInput {
    std::unique_ptr<Autoplay> player;
    std::unique_ptr<PlayWatch> watch;
    RunRecorder* recorder = nullptr;
    RunReplayer* replayer = nullptr;

    FrameInput(const Options& options, RunRecorder* recorder, RunReplayer* replayer)
        : player(MakePlayer(options)), recorder(recorder), replayer(replayer) {
        if (!player && (recorder || replayer)) watch = std::make_unique<PlayWatch>();
    }
    void BeforeFrame() {
        if (player) player->BeforeFrame();
        if (watch) watch->Observe();
        if (recorder) recorder->BeforeFrame();
        if (replayer) replayer->BeforeFrame();
    }
    bool Finished() const { return (player && player->Finished()) || (replayer && replayer->Left()); }
    // The frames to run: the flag's, else the replay's or autoplay's own, else `otherwise`.
    std::optional<long long> Limit(const Options& options, std::optional<long long> otherwise) const {
        std::optional<long long> limit = options.frames;
        if (replayer) limit = std::min(limit.value_or(replayer->Frames()), replayer->Frames());
        if (!limit && player && options.levels) limit = kAutoplayFrameCap;
        return limit ? limit : otherwise;
    }
    // The exit code after `frames` frames.
    int End(const Options& options, long long frames) {
        int code = AutoplayExitCode(options, player.get(), frames);
        if (recorder) recorder->Finish(frames);
        if (replayer) code = std::max(code, replayer->Finish(frames));
        return code;
    }
};

// The ad views of the desktop SDK, on screen where the recorded run had them.
void ShowAdViews(const RunReplayer* replayer, bool windowed) {
    kel::DesktopSdk* desktop = DesktopSdkInUse();
    if (desktop && (replayer ? replayer->Header().adViews : windowed)) content::UseAdViewsOf(*desktop);
}

int RunHeadless(const Options& options, RunRecorder* recorder, RunReplayer* replayer) {
    kel::Engine engine;
    InstallSystems(engine);
    ShowAdViews(replayer, false);
    LoadBootScene(engine, options);
    kel::HeadlessRunner runner(engine);
    FrameInput input(options, recorder, replayer);
    runner.beforeFrame = [&input] { input.BeforeFrame(); };
    long long limit = *input.Limit(options, 600);
    long long frames = 0;
    CatchStopSignals();
    for (; frames < limit && !input.Finished() && !StopRequested() && !engine.QuitRequested(); ++frames) runner.Step();
    kel::log::Info("headless run ended after " + std::to_string(frames) + " frames" +
                   (StopRequested() ? " (stopped by a signal)" : ""));
    return input.End(options, frames);
}

// The libraries opened on first use that a windowed run needs, opened on a
// worker once the first frame is on screen, so the frame thread finds them
// open instead of waiting for the loader, in the order they are asked for:
// SDL_ttf for the labels and SDL_image for the pictures of the first screen.
// Sound needs none (SDL's own audio); libcurl is opened by the first web
// request that goes out (engine/web/WebTransfers.h).
std::shared_ptr<kel::BackgroundJob<bool>> OpenLibrariesMeanwhile() {
    return kel::BackgroundJob<bool>::Start([] {
        bool text = kel::TextRasterizer::OpenLibrary(), pictures = kel::OpenPictureCodecs();
        return text && pictures;
    });
}

}  // namespace

namespace {

// FILE.png → FILE-000123.png: frame 123 of a --shots range.
void SaveShot(const Options& options, kel::WindowedRunner& runner, long long frame) {
    for (auto [from, to] : options.shots) {
        if (frame < from || frame > to) continue;
        std::string path = options.screenshot;
        std::size_t dot = path.rfind('.');
        if (dot == std::string::npos || path.find('/', dot) != std::string::npos) dot = path.size();
        char number[24];
        std::snprintf(number, sizeof number, "-%06lld", frame);
        path.insert(dot, number);
        if (!runner.SaveScreenshot(path)) kel::log::Error("--shots: cannot write " + path);
        return;
    }
}

}  // namespace

// A window, real time, sound. --bench-frames draws unthrottled and prints the figures.
struct WindowedGame::Parts {
    Parts(const Options& options, RunRecorder* recorder, RunReplayer* replayer)
        : options(options), input(options, recorder, replayer) {}

    static kel::WindowSettings Settings(const Options& options, RunRecorder* recorder, RunReplayer* replayer) {
        kel::WindowSettings window;
        window.fullscreen = options.fullscreen;
        window.logicalSize = replayer ? replayer->FirstScreen() : options.windowSize;
        window.keepSize = options.windowSizeGiven || replayer;
        window.gl = options.gles ? kel::GlApi::Es : kel::GlApi::Desktop;
        if (options.msaa) {  // asked for: as many, whatever draws them
            window.multisample = *options.msaa;
            window.multisampleInSoftware = true;
        }
        window.unthrottled = options.benchFrames.has_value();
        // Timed, recorded and replayed frames follow the game's fixed step, so a
        // seed shows the same frames in every run; a slow frame slows the game
        // down instead of skipping ahead.
        if (options.benchFrames || recorder) window.fixedDelta = 1.0f / 60.0f;
        if (replayer) window.fixedDelta = 1.0f / static_cast<float>(replayer->Header().framesPerSecond);
        window.keepLastFrame = !options.screenshot.empty();
        return window;
    }

    Options options;
    kel::Engine engine;
    std::unique_ptr<kel::WindowedRunner> window;  // made once the systems are in, as they run in that order
    FrameInput input;
    std::shared_ptr<kel::BackgroundJob<bool>> libraries;  // held to the end: it finishes before the run does
    bool soundOpen = false;
    std::optional<long long> frameLimit;
    long long frames = 0;
};

WindowedGame::WindowedGame(const Options& options, RunRecorder* recorder, RunReplayer* replayer) {
    IgnoreClosedPipes();
    parts_ = std::make_unique<Parts>(options, recorder, replayer);
    Parts& p = *parts_;
    InstallSystems(p.engine);
    p.window = std::make_unique<kel::WindowedRunner>(p.engine, Parts::Settings(options, recorder, replayer));
    kel::WindowedRunner& runner = *p.window;
    if (!runner.Ok()) {
        kel::log::Error(runner.NoDisplay() ? runner.Error() : runner.Error() + " (--headless runs without a window)");
        return;
    }
    content::ShowFrameTime(options.fps);
    ShowAdViews(replayer, true);
    if (glm::ivec2 drawn = runner.DrawableSize(); replayer && drawn != replayer->FirstScreen()) {
        glm::ivec2 recorded = replayer->FirstScreen();
        kel::log::Info("replay: the window has " + std::to_string(drawn.x) + "x" + std::to_string(drawn.y) +
                       " pixels, the recorded run " + std::to_string(recorded.x) + "x" + std::to_string(recorded.y) +
                       ": presses land scaled, and the run may go otherwise (--headless replays it exactly)");
        replayer->PlayOn(drawn);
    }
    LoadBootScene(p.engine, options);
    p.frameLimit = options.benchFrames ? options.benchFrames : p.input.Limit(options, std::nullopt);
    // The sound device opens once the first frame is on screen and the
    // libraries above are loaded: nothing sounds before the player sees the
    // game, and opening it (the sound server) would hold a frame back.
    runner.beforeFrame = [&p, &runner, logSounds = options.logSounds, soundCheck = options.soundCheck] {
        if (!p.libraries && runner.FramesShown() > 0) p.libraries = OpenLibrariesMeanwhile();
        if (p.libraries && !p.soundOpen && p.libraries->IsDone()) {
            p.soundOpen = true;
            std::unique_ptr<kel::AudioBackend> sound = std::make_unique<kel::SdlAudioBackend>();
            if (logSounds) sound = std::make_unique<kel::LoggingAudioBackend>(std::move(sound));
            kel::Service<kel::AudioBackend>::Install(std::move(sound));
        }
        if (soundCheck && p.soundOpen && runner.FramesShown() % 30 == 0) {
            std::vector<std::shared_ptr<kel::AudioClip>> clips = content::TowerSoundClips().Played();
            kel::audio::Play(clips[static_cast<std::size_t>(runner.FramesShown() / 30) % clips.size()]);
        }
        p.input.BeforeFrame();
        if (p.input.Finished()) runner.RequestQuit();
    };
    started_ = true;
}

WindowedGame::~WindowedGame() {
    if (started_) End();
}

kel::WindowedRunner* WindowedGame::Window() { return parts_ ? parts_->window.get() : nullptr; }

bool WindowedGame::Step() {
    Parts& p = *parts_;
    if (!started_ || p.window->QuitRequested() || (p.frameLimit && p.frames >= *p.frameLimit)) return false;
    p.window->Step();
    ++p.frames;
    SaveShot(p.options, *p.window, p.frames);
    return !p.window->QuitRequested() && !(p.frameLimit && p.frames >= *p.frameLimit);
}

int WindowedGame::End() {
    if (!started_) return 1;
    started_ = false;
    Parts& p = *parts_;
    kel::WindowedRunner& runner = *p.window;
    const Options& options = p.options;
    kel::log::Info("windowed run ended after " + std::to_string(p.frames) + " frames");
    int code = p.input.End(options, p.frames);
    if (!runner.Ok()) {
        kel::log::Error(runner.Error() + " (--headless runs without a window)");
        code = 1;
    }
    if (!options.screenshot.empty() && !runner.SaveScreenshot(options.screenshot)) code = 1;
    if (options.benchFrames) {
        glm::ivec2 size = runner.DrawableSize();
        const auto& drawn = runner.Renderer().LastFrame();  // the last frame: a play frame under autoplay
        std::printf("%s, %d draw calls (%d meshes, %d quad batches, %d background and fog)\n",
                    runner.Report().Line("kelvorin", size.x, size.y).c_str(),
                    drawn.meshDraws + drawn.quadDrawCalls + drawn.shadeDraws, drawn.meshDraws, drawn.quadDrawCalls,
                    drawn.shadeDraws);
    }
    kel::Service<kel::AudioBackend>::Install(nullptr);
    return code;
}

namespace {

int RunWindowed(const Options& options, RunRecorder* recorder, RunReplayer* replayer) {
    WindowedGame game(options, recorder, replayer);
    if (!game.Started()) return 1;
    while (game.Step()) {
    }
    return game.End();
}

}  // namespace

int RunGame(const Options& options, RunRecorder* recorder, RunReplayer* replayer) {
    return options.headless ? RunHeadless(options, recorder, replayer) : RunWindowed(options, recorder, replayer);
}
