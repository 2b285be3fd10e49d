#pragma once
// Command-line flags of the kelvorin executable.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

// A phone talks to the maker's SDK over JNI; a desktop to our stand-in.
#if defined(__ANDROID__)
inline constexpr const char* kDefaultSdk = "jni";
#else
inline constexpr const char* kDefaultSdk = "desktop";
#endif

struct Options {
    bool headless = false;
    std::optional<long long> frames;  // stop after N frames
    bool autoplay = false;
    std::optional<int> levels;  // with autoplay: stop after N level-ups
    float autoplaySkill = 1.0f;
    bool autoplayShop = false;  // with autoplay: visit the shop first
    std::optional<unsigned long long> seed;
    std::string dataDir;  // empty: the platform's data folder
    std::string lang;     // "", "english" or "chinese"
    std::string sdk = kDefaultSdk;
    bool sdkNoFill = false;
    std::string sdkClasspath;
    std::optional<std::string> pushBase;  // unset: the built-in default
    std::string screenshot;
    // Windowed, with --screenshot FILE: frames FROM to TO (counted from 1) also
    // as FILE with the frame's number, FILE-000123.png.
    std::vector<std::pair<long long, long long>> shots;
    std::string logFile;
    bool fullscreen = false;
    glm::ivec2 windowSize{720, 1280};
    bool windowSizeGiven = false;  // --window-size: the size of a phone's screen, kept
    bool gles = false;  // windowed: an OpenGL ES 3.0 context (also KELVORIN_GL=es)
    std::optional<int> msaa;  // windowed: samples a pixel, asked for even of a software rasterizer
    bool fps = false;
    bool logSounds = false;   // windowed: say each sound as it is played
    bool soundCheck = false;  // windowed: play every clip in turn, round and round
    bool noEffects = false;
    bool reducedMotion = false;  // this run: no shake, flashes or camera easing, little confetti
    bool highContrast = false;   // this run: black deadly pieces, light safe ones, outlined text  // play without the play feedback, to weigh what it costs
    std::optional<long long> benchFrames;
    std::string record;  // write a replay of this run to the file
    std::string replay;  // play the recorded run in the file
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // one line; empty when the flags were good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();
