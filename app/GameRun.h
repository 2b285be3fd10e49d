#pragma once
#include <memory>

#include "app/Options.h"

class RunRecorder;
class RunReplayer;
namespace kel {
class WindowedRunner;
}

// Runs the game from the boot scene until the flags say stop (or the replay
// ends); returns the exit code. A recorder or replayer, when given, sees every frame.
int RunGame(const Options& options, RunRecorder* recorder = nullptr, RunReplayer* replayer = nullptr);

// The windowed game one frame at a time, for a loop that is not the game's
// own (the browser calls it once per animation frame).
class WindowedGame {
public:
    // Opens the window and loads the boot scene.
    explicit WindowedGame(const Options& options, RunRecorder* recorder = nullptr, RunReplayer* replayer = nullptr);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    bool Started() const { return started_; }  // false: the window failed (logged)
    // One frame; false once the game should end (quit asked, frame limit reached).
    bool Step();
    // Closes the run: screenshot, figures, sound; returns the exit code.
    int End();
    // The window it runs in (nullptr before it opened): what the platform's
    // life cycle calls (SetAway) goes there.
    kel::WindowedRunner* Window();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    bool started_ = false;
};
