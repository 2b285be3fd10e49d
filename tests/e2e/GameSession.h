#pragma once
// One scenario's run of the real kelvorin executable: its own X server, a
// fresh data folder, the log written to a file the test reads as it grows,
// and a deadline after which every wait gives up, so a hang fails the
// scenario quickly (the game and the server are stopped when it ends).
//
// Screenshots and the game's log and output are kept for CI in
// <build>/e2e-shots/ (or $KELVORIN_E2E_SHOTS; gles/ in it on OpenGL ES),
// named after the scenario and the language.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/GameWindow.h"
#include "tests/e2e/VirtualScreen.h"
#include "shared/TempDir.h"

namespace e2e {

using Clock = std::chrono::steady_clock;

class GameSession {
public:
    // `flags` go to kelvorin after --data-dir, --log and --lang.
    GameSession(std::string scenario, const std::string& language, std::vector<std::string> flags,
                std::chrono::seconds budget);
    ~GameSession();

    // The server is up, the game runs and its window shows a drawn frame.
    ::testing::AssertionResult Start();

    const GameWindow& Window() const { return *window_; }
    // Log lines that start with `prefix`, or do after the autoplay player's
    // time stamp ("[12.35s] level-up, level 2").
    int CountLines(const std::string& prefix) const;
    // Waits until `count` log lines start with `prefix` (true), the game ends
    // or the deadline passes.
    bool WaitForLines(const std::string& prefix, int count = 1);
    std::string Log() const;
    // For a failure message: keeps what the window shows now as
    // <scenario>-at-failure.png and returns the end of the log and of the
    // game's own output.
    std::string Report();
    bool Running() { return game_ && game_->Running(); }
    bool PastDeadline() const { return Clock::now() >= deadline_; }
    // Sleeps, but never past the deadline.
    void Pause(std::chrono::milliseconds time) const;

    // Captures the window and keeps it as <scenario>-<name>.png.
    kel::Texture Shoot(const std::string& name);
    // Captures until `ready` holds for a capture (a panel has come up: the
    // game draws a frame before the X server shows it, later still on a busy
    // machine), for at most `patience`, and keeps the last one.
    kel::Texture ShootWhen(const std::string& name, const std::function<bool(const kel::Texture&)>& ready,
                           std::chrono::milliseconds patience = std::chrono::seconds(3));
    // Keeps a picture as <scenario>-<name>.png.
    void Keep(const kel::Texture& shot, const std::string& name) const;

private:
    std::string scenario_, language_;
    std::vector<std::string> flags_;
    Clock::time_point deadline_;
    kel::testing::TempDir data_;
    std::string shots_;
    std::unique_ptr<VirtualScreen> screen_;
    std::unique_ptr<ChildProcess> game_;
    std::optional<GameWindow> window_;
};

// Where the screenshots go: $KELVORIN_E2E_SHOTS, else <build>/e2e-shots; its
// gles/ subfolder when KELVORIN_GL=es.
std::string ShotFolder();

// $KELVORIN_E2E_PHONE=WxH: the screens on a virtual display of that size,
// the game's window filling it (the screenshots go to a folder of that name).
std::optional<glm::ivec2> PhoneScreen();
// The window's size in pixels: the phone's, else the game's own 720 x 1280.
inline glm::ivec2 WindowPixels() { return PhoneScreen().value_or(glm::ivec2{720, 1280}); }

}  // namespace e2e
