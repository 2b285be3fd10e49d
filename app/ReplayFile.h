#pragma once
// A recorded run, and the file it is kept in: everything a replay needs to
// play the same run again frame for frame, and how it ended.
//
// The file is binary and small (a minute of play is a few kilobytes):
//   "KELREPLY" and one byte, the format's version;
//   then records, each a tag byte, its length (a varint) and its bytes:
//     'H' the header, once and first (RunHeader below);
//     'I' a chunk of frame items, written about once a second, so a run that
//         crashes keeps all but its last second;
//     'E' the end, once and last (RunEnd), when the run closed normally.
// Numbers are LEB128 varints (signed ones zig-zagged). A frame item starts
// with one byte: its low 3 bits the frames since the item before (7: a
// varint with the rest follows), its high 5 bits what of the input changed
// (a press or release, x, y, the left or right arrow key); none of them set,
// a second byte names an item of another kind (an SDK answer, an SDK
// message, a new screen size, a press of Back). Pointer positions are kept in eighths of a
// pixel, and the recorder hands the game those rounded positions too, so a
// replay feeds the game exactly what the recorded run saw.
//
// kRulesVersion names the rules a recording depends on; a file of other rules
// (or of another format) is refused by name, never played to drift. The
// tests replay recordings kept beside them, so a change to the rules shows up
// there first: re-record them and raise kRulesVersion in the same change.
//
// Reading is for files from anywhere (a bug report, a damaged disk): every
// length and count is checked against what is left and against limits, and a
// bad file gives one line that says what is wrong and where.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace replay {

constexpr std::string_view kMagic = "KELREPLY";
constexpr int kFormatVersion = 1;
constexpr int kRulesVersion = 1;
// This build's name as a recording keeps it (the commit it was configured at).
std::string BuildLabel();

// Limits on what a file may ask a reader to hold.
constexpr std::size_t kMaxFileBytes = 64u << 20;
constexpr std::size_t kMaxText = 64u << 10;
constexpr std::size_t kMaxPrefs = 4096;
constexpr long long kMaxFrame = 1LL << 40;
constexpr int kMaxScreen = 1 << 15;
constexpr int kPositionScale = 8;  // eighths of a pixel
constexpr int kLanguages = 5;      // kel::SystemLanguage's values

struct StoredPref {
    std::string key;
    bool isInt = false;
    int number = 0;
    std::string text;
    bool operator==(const StoredPref&) const = default;
};

struct RunHeader {
    int rules = kRulesVersion;
    std::string build;
    std::uint64_t seed = 0;
    int language = 0;         // kel::SystemLanguage
    std::int64_t startTime = 0;  // Device::Now() at the start: the login days read it
    glm::ivec2 screen{720, 1280};
    int framesPerSecond = 60;  // every frame advanced the game by 1 / this
    std::string sdk = "desktop";  // desktop, jni or none
    bool adsFill = true;       // desktop: ads were ready
    bool adViews = false;      // desktop: its views were on screen (a window)
    std::vector<StoredPref> prefs;  // the save as the run found it
    bool operator==(const RunHeader&) const = default;
};

// One change at one frame. Frames count from 0, the run's first.
struct FrameItem {
    enum class Kind : std::uint8_t { Input, SdkAnswer, SdkMessage, Screen, Back };
    Kind kind = Kind::Input;
    long long frame = 0;
    // Input: the whole input from this frame on.
    glm::vec2 pointer{0, 0};
    bool down = false, left = false, right = false;
    // SdkAnswer: what a question to the SDK was answered ("1", "0"), or the
    // error it threw (failed). SdkMessage: the text the SDK sent the game,
    // and its place among the frame's queued messages.
    std::string text;
    bool failed = false;
    int place = 0;
    // Screen: the new size.
    glm::ivec2 screen{0, 0};
    bool operator==(const FrameItem&) const = default;
};

struct RunEnd {
    long long frames = 0;
    int score = 0;
    int level = 0;
    int events = 0;            // the watcher's lines
    std::uint64_t eventsHash = 0;  // FNV-1a of those lines, their simulated times included
    bool operator==(const RunEnd&) const = default;
};

struct Recording {
    RunHeader header;
    std::vector<FrameItem> items;
    long long framesCovered = 0;  // the chunks' last frame + 1: how far a cut-off run got
    std::optional<RunEnd> end;
};

struct ReadResult {
    std::optional<Recording> recording;
    std::string error;  // one line, when recording is empty
};

// `bytes` as a recording; the error names what is wrong.
ReadResult Parse(std::string_view bytes);
// Reads the file at `path` (at most kMaxFileBytes).
ReadResult ReadFile(const std::string& path);

// Rounds a screen position to what a file keeps.
glm::vec2 Quantize(glm::vec2 position);

// Builds a file's bytes as a run goes: Header first, Add each item in frame
// order, TakeChunk to write what was added, End last.
class Encoder {
public:
    // The file's first bytes: its magic and format.
    static std::string Opening();
    // Opening() and the header record.
    std::string Header(const RunHeader& header);
    void Add(const FrameItem& item);
    // The items added since the last chunk as an 'I' record covering frames up
    // to `framesCovered` (a quiet stretch of play too, so a run cut short says
    // how far it got); empty when nothing was added and no frame more covered.
    std::string TakeChunk(long long framesCovered);
    std::string End(const RunEnd& end);

private:
    std::string pending_;
    long long lastFrame_ = 0;
    long long covered_ = 0;
    glm::ivec2 last_{0, 0};  // in eighths of a pixel
    bool down_ = false, left_ = false, right_ = false;
};

// The whole file at once (tests, the fuzzer's round trip).
std::string Encode(const Recording& recording);

// Lines of the watcher, and the hash a RunEnd keeps of them.
std::uint64_t HashLine(std::uint64_t hash, std::string_view line);
constexpr std::uint64_t kHashStart = 1469598103934665603ULL;

}  // namespace replay
