/*
 * Turns the command line into an Options value, or into one error line. ParseOptions walks the
 * words from left to right, looks each name up in the table that Flags builds, finds its value and
 * hands it to the entry's apply, which checks and stores it. The names that passed go into a set,
 * and after the last word kPointless is checked against that set. Parsing stops at the first error
 * and may leave the options half filled, so the error has to be read first. UsageText prints the
 * same table, so a flag added there parses and shows in the help.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "src/push/PushServer.h"

namespace {

// The number has to take up the whole text: "12" is good, while "12x", " 12" and "+12" are not, as
// std::from_chars skips no blanks and takes no plus sign. A value too large for T comes back as an
// error code, not as a wrapped number.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// A whole number no smaller than `least`, stored in `out` only when good.
template <class T>
bool ParseAtLeast(const std::string& text, T least, std::optional<T>& out) {
    // n has no value until ParseNumber succeeds, and the || keeps it from being compared before
    // that. T is deduced from both least and out, so the literal must match the field: 0LL for
    // optional<long long>, 1 for optional<int>.
    T n;
    if (!ParseNumber(text, n) || n < least) return false;
    out = n;
    return true;
}

// std::stof throws when the text is no number or is out of range, and the catch turns that into
// false. It stops at the first character it can't use, so "0.5x" gives used 3 against a size of 4
// and fails. out is written even then, so pass a local.
bool ParseFloat(const std::string& text, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// The upper end is the largest T, the same limit ParseNumber runs into, so the message and the
// check agree.
template <class T>
std::string WholeRange(T least) {
    return "a whole number from " + std::to_string(least) + " to " + std::to_string(std::numeric_limits<T>::max());
}

struct Flag {
    const char* value;  // name of the value, nullptr for a switch
    const char* help;
    std::function<bool(Options&, const std::string&)> apply;
    // Built from value when an entry leaves it out, so it has to be declared after it; --lang then
    // reports "expected english|chinese".
    std::string expected = value ? value : "";  // what a bad value is told it should be
};

// A flag that does nothing in the company it was given in.
struct Pointless {
    const char* flag;
    const char* other;
    bool otherGiven;  // pointless when `other` was given (true) or missing (false)
    const char* why;
};

// Searched from the top, and the first match gives the error, so the order decides which message
// shows when several apply. Names must be spelled as the keys in Flags, since they are looked up
// among the names given.
constexpr Pointless kPointless[] = {
    {"--screenshot", "--headless", true, "--screenshot needs a window; drop --headless"},
    {"--shots", "--screenshot", false, "--shots numbers copies of the --screenshot file; add --screenshot"},
    {"--bench-frames", "--headless", true, "--bench-frames times a window; drop --headless"},
    {"--msaa", "--headless", true, "--msaa sets how a window draws; drop --headless"},
    {"--levels", "--autoplay", false, "--levels counts autoplay level-ups; add --autoplay"},
    {"--autoplay-skill", "--autoplay", false, "--autoplay-skill sets the autoplay player; add --autoplay"},
    {"--autoplay-shop", "--autoplay", false, "--autoplay-shop sends the autoplay player to the shop; add --autoplay"},
    {"--record", "--replay", true, "--record and --replay: a replay is the recording; drop one"},
    {"--autoplay", "--replay", true, "--replay plays the recorded input; drop --autoplay"},
    {"--seed", "--replay", true, "--replay plays the recorded seed; drop --seed"},
    {"--lang", "--replay", true, "--replay plays in the recorded language; drop --lang"},
    {"--sdk", "--replay", true, "--replay answers as the recorded SDK did; drop --sdk"},
    {"--sdk-no-fill", "--replay", true, "--replay answers as the recorded SDK did; drop --sdk-no-fill"},
    {"--data-dir", "--replay", true, "--replay plays on the recorded save in a folder of its own; drop --data-dir"},
    {"--push-base", "--replay", true, "--replay plays without the promotion; drop --push-base"},
    {"--bench-frames", "--replay", true, "--bench-frames times autoplay, not a replay; drop one"},
};

// An unknown flag as the error line shows it: long ones cut short.
std::string Shown(const std::string& arg) {
    constexpr std::size_t kShown = 40;
    // Counts bytes, not letters: an argument of 45 bytes shows its first 40 and then "... (45
    // bytes)".
    return arg.size() <= kShown ? arg : arg.substr(0, kShown) + "... (" + std::to_string(arg.size()) + " bytes)";
}

// A word that is meant as the next flag, not as the value of the one before.
bool LooksLikeAFlag(const std::string& arg) { return arg.starts_with("--") || arg == "-h"; }

const std::map<std::string, Flag>& Flags() {
    // Built on the first call and kept for the rest of the program, so references into it stay
    // good. The map sorts by name, which is also the order of the help. A switch's apply returns
    // the value of its assignment, true, so a switch can't fail there.
    static const std::map<std::string, Flag> flags = {
        {"--headless", {nullptr, "no window, fixed-step frames (1/60 s), no audio device",
                        [](Options& o, const std::string&) { return o.headless = true; }}},
        {"--frames", {"N", "stop after N frames",
                      [](Options& o, const std::string& v) { return ParseAtLeast(v, 0LL, o.frames); },
                      WholeRange(0LL)}},
        {"--autoplay", {nullptr, "a built-in player drags the tower to drop the ball through gaps",
                        [](Options& o, const std::string&) { return o.autoplay = true; }}},
        {"--levels", {"N", "with --autoplay: stop after N level-ups",
                      [](Options& o, const std::string& v) { return ParseAtLeast(v, 1, o.levels); },
                      WholeRange(1)}},
        {"--autoplay-skill", {"S", "with --autoplay: 0 to 1 (default 1); lower misjudges on purpose",
                              [](Options& o, const std::string& v) {
                                  float s;
                                  // A negated range, so that "nan", which std::stof accepts, is
                                  // refused: a NaN fails both comparisons.
                                  if (!ParseFloat(v, s) || !(s >= 0.0f && s <= 1.0f)) return false;
                                  o.autoplaySkill = s;
                                  return true;
                              },
                              "a number from 0 to 1"}},
        {"--autoplay-shop", {nullptr, "with --autoplay: open the shop first, try a ball and come back",
                             [](Options& o, const std::string&) { return o.autoplayShop = true; }}},
        {"--seed", {"N", "seed the random generator",
                    [](Options& o, const std::string& v) {
                        // No lower bound is needed, as the type is unsigned and "-1" doesn't
                        // parse. The field is optional, so --seed 0 still differs from no seed.
                        unsigned long long n;
                        if (!ParseNumber(v, n)) return false;
                        o.seed = n;
                        return true;
                    },
                    WholeRange(0ULL)}},
        {"--data-dir", {"DIR", "persistent data folder (preferences, caches, analytics)",
                        [](Options& o, const std::string& v) {
                            // An empty folder, as from "--data-dir=", is refused because an empty
                            // dataDir already means the platform's own folder.
                            o.dataDir = v;
                            return !v.empty();
                        }}},
        {"--lang", {"english|chinese", "override the system language",
                    [](Options& o, const std::string& v) {
                        o.lang = v;
                        return v == "english" || v == "chinese";
                    }}},
        {"--sdk", {"desktop|jni|none", "which SDK implementation (default desktop; jni on Android)",
                   [](Options& o, const std::string& v) {
                       o.sdk = v;
                       return v == "desktop" || v == "jni" || v == "none";
                   }}},
        {"--sdk-no-fill", {nullptr, "desktop SDK: no ad is ever ready",
                           [](Options& o, const std::string&) { return o.sdkNoFill = true; }}},
        {"--sdk-classpath", {"DIR", "jni SDK: the JVM class path (else KELVORIN_SDK_CLASSPATH)",
                             [](Options& o, const std::string& v) {
                                 o.sdkClasspath = v;
                                 return !v.empty();
                             }}},
        {"--push-base", {"URL", "the push server's base address; 'off' or empty turns promotion off",
                         [](Options& o, const std::string& v) {
                             o.pushBase = v;
                             return pushserver::Parse(v).error.empty();
                         },
                         "https://host[:port][/path], http:// to this machine, file:///path or off"}},
        {"--screenshot", {"FILE", "write the last frame as PNG (windowed)",
                          [](Options& o, const std::string& v) {
                              o.screenshot = v;
                              return !v.empty();
                          }}},
        {"--shots", {"FROM-TO[,...]", "windowed, with --screenshot FILE: also write frames FROM to TO as FILE-000123.png",
                     [](Options& o, const std::string& v) {
                         o.shots.clear();
                         // The <= matters: when start equals the size there is one more, empty
                         // range, which has no dash and fails. An empty value and a trailing
                         // comma, as in "1-2,", are therefore errors.
                         for (std::size_t start = 0; start <= v.size();) {
                             // find gives npos after the last comma, and min turns that into the
                             // end of the text. "10-20,30-30" has 11 characters: the first range
                             // ends at 5, start moves to 6, the second ends at 11, start becomes
                             // 12 and the loop stops.
                             std::size_t end = std::min(v.find(',', start), v.size());
                             std::string range = v.substr(start, end - start);
                             std::size_t dash = range.find('-');
                             std::optional<long long> from, to;
                             // The order of the || makes sure from is set before it serves as the
                             // least value of to, which is how FROM <= TO is kept. A single frame
                             // is written as "30-30".
                             if (dash == std::string::npos || !ParseAtLeast(range.substr(0, dash), 1LL, from) ||
                                 !ParseAtLeast(range.substr(dash + 1), *from, to))
                                 return false;
                             o.shots.emplace_back(*from, *to);
                             start = end + 1;
                         }
                         return true;
                     },
                     "FROM-TO, whole frame numbers from 1 with FROM <= TO, ranges apart by commas"}},
        {"--log", {"FILE", "also write the log to FILE",
                   [](Options& o, const std::string& v) {
                       o.logFile = v;
                       return !v.empty();
                   }}},
        {"--window-size", {"WxH", "windowed: ask for a window of W x H pixels (default 720x1280), as a phone's screen",
                           [](Options& o, const std::string& v) {
                               // Splits at the first x: "720x1280" gives 720 and 1280. A second x
                               // lands in the height, which then is no number.
                               std::size_t x = v.find('x');
                               if (x == std::string::npos) return false;
                               std::optional<int> w, h;
                               if (!ParseAtLeast(v.substr(0, x), 100, w) || !ParseAtLeast(v.substr(x + 1), 100, h))
                                   return false;
                               o.windowSize = glm::ivec2(*w, *h);
                               // Tells a size that was asked for from the default, even when both
                               // are 720x1280.
                               o.windowSizeGiven = true;
                               return true;
                           },
                           "WxH, each a whole number of at least 100"}},
        {"--fullscreen", {nullptr, "full screen instead of a window",
                          [](Options& o, const std::string&) { return o.fullscreen = true; }}},
        {"--msaa", {"N", "windowed: N samples a pixel (0 or 1: none); unset, 4 on a GPU or a phone's GLES and none on "
                         "a software rasterizer (the multisample: line says which)",
                    [](Options& o, const std::string& v) { return ParseAtLeast(v, 0, o.msaa); }, WholeRange(0)}},
        {"--gles", {nullptr, "windowed: an OpenGL ES 3.0 context, as on a phone (also KELVORIN_GL=es)",
                    [](Options& o, const std::string&) { return o.gles = true; }}},
        {"--fps", {nullptr, "show the frame-time readout",
                   [](Options& o, const std::string&) { return o.fps = true; }}},
        {"--log-sounds", {nullptr, "windowed: log each sound as it is played (sound: NAME), to compare with what is heard",
                          [](Options& o, const std::string&) { return o.logSounds = true; }}},
        {"--sound-check", {nullptr, "windowed: play every sound the game has in turn, one each half second, round and round",
                           [](Options& o, const std::string&) { return o.soundCheck = true; }}},
        {"--no-effects", {nullptr, "play without the feedback on play events (shatter, splat, +N, glow, shadow), to weigh its cost",
                          [](Options& o, const std::string&) { return o.noEffects = true; }}},
        {"--reduced-motion", {nullptr, "less motion: no shake, flashes or camera easing, a little confetti (also a setting)",
                              [](Options& o, const std::string&) { return o.reducedMotion = true; }}},
        {"--high-contrast", {nullptr, "high contrast: black deadly pieces, light safe ones, outlined text (also a setting)",
                             [](Options& o, const std::string&) { return o.highContrast = true; }}},
        {"--bench-frames", {"N", "windowed: draw N frames of 1/60 s as fast as possible, print timing, exit",
                            [](Options& o, const std::string& v) { return ParseAtLeast(v, 1LL, o.benchFrames); },
                            WholeRange(1LL)}},
        {"--record", {"FILE", "write a replay of this run to FILE (attach it to a bug report)",
                      [](Options& o, const std::string& v) {
                          o.record = v;
                          return !v.empty();
                      }}},
        {"--replay", {"FILE", "play the run recorded in FILE again, frame for frame (headless or in a window)",
                      [](Options& o, const std::string& v) {
                          o.replay = v;
                          return !v.empty();
                      }}},
        {"--help", {nullptr, "(or -h) list the flags and exit",
                    [](Options& o, const std::string&) { return o.help = true; }}},
    };
    return flags;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    std::set<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The short form is renamed here, so the table, the set of given flags and the messages
        // know one name.
        std::string name = args[i] == "-h" ? "--help" : args[i];
        std::string value;
        bool inlineValue = false;
        // Cuts at the first =, so the value may hold more of them: "--log=a=b" names the file a=b.
        if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        auto it = Flags().find(name);
        if (it == Flags().end()) {
            result.error = "kelvorin: unknown flag '" + Shown(args[i]) + "' (see --help)";
            return result;
        }
        const Flag& flag = it->second;
        if (flag.value && !inlineValue) {
            // "--data-dir --headless" forgot the folder; "--log=--x" still names such a file.
            if (i + 1 >= args.size() || LooksLikeAFlag(args[i + 1])) {
                result.error = "kelvorin: " + name + " needs a value " + flag.value;
                return result;
            }
            // Steps over the word taken as the value, or the loop would read it as the next flag.
            value = args[++i];
        } else if (!flag.value && inlineValue) {
            result.error = "kelvorin: " + name + " takes no value";
            return result;
        }
        if (!flag.apply(result.options, value)) {
            result.error = "kelvorin: bad value '" + Shown(value) + "' for " + name + " (expected " + flag.expected + ")";
            return result;
        }
        // The name is kept apart from the options because a flag may set what is the default
        // anyway, as --sdk desktop does on a desktop, and the pair check must still see it.
        given.insert(name);
    }
    // Help goes ahead of the pair checks, so it works beside flags that clash. An unknown flag or
    // a bad value, before or after it, has already ended the parsing.
    if (result.options.help) return result;
    // With --levels 3 alone, --levels is given and --autoplay is not; otherGiven is false, so
    // false == false makes it an error. --screenshot with --headless matches as true == true.
    for (const Pointless& p : kPointless)
        if (given.contains(p.flag) && given.contains(p.other) == p.otherGiven) {
            result.error = std::string("kelvorin: ") + p.why;
            return result;
        }
    return result;
}

std::string UsageText() {
    std::string out = "usage: kelvorin [flags]\n  play Kelvorin in a window (720x1280 requested, fitted to the display)\n\n";
    for (auto& [name, flag] : Flags()) {
        std::string left = "  " + name + (flag.value ? std::string(" ") + flag.value : "");
        // The guard is needed because resize would cut a longer name and value; such a line pushes
        // its help text to the right instead.
        if (left.size() < 34) left.resize(34, ' ');
        out += left + " " + flag.help + "\n";
    }
    return out;
}
