#pragma once
// The kelvorin executable as tests start it: straight, or through the build's
// emulator (qemu-aarch64) when the build is for another processor. The test's
// CMakeLists gives both paths (kel_test_runs_game).
//
// A windowed game opens a sound device; PulseAudio's client would leave
// ~/.config/pulse and $TMPDIR/pulse-* behind, so the command line plays on
// SDL's silent driver unless the test chose a driver itself. (GameCommand
// starts only headless games, which open no sound device.)
#include <cstdlib>
#include <string>
#include <vector>

namespace kel::testing {

inline std::vector<std::string> GameCommand(const std::string& program = KELVORIN_EXE) {
    const std::string emulator = KELVORIN_EMULATOR;
    if (emulator.empty()) return {program};
    return {emulator, program};
}

// The same for a shell command line (the paths hold no spaces).
inline std::string GameCommandLine(const std::string& program = KELVORIN_EXE) {
    std::string line = std::getenv("SDL_AUDIODRIVER") ? "" : "env SDL_AUDIODRIVER=dummy";
    for (const std::string& part : GameCommand(program)) line += (line.empty() ? "" : " ") + part;
    return line;
}

}  // namespace kel::testing
