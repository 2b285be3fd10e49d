#pragma once
// The kelvorin executable as tests start it: straight, or through the build's
// emulator (qemu-aarch64) when the build is for another processor. The test's
// CMakeLists gives both paths (kel_test_runs_game).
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
    std::string line;
    for (const std::string& part : GameCommand(program)) line += (line.empty() ? "" : " ") + part;
    return line;
}

}  // namespace kel::testing
