// The replay file: what a run writes reads back the same, a run cut short
// keeps what it wrote, and a file that is not one, is another build's or is
// damaged anywhere is refused with a line that says which.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ReplayFile.h"

namespace {

using replay::FrameItem;
using Kind = replay::FrameItem::Kind;

// Leaves `kind` at the default of `FrameItem`. The position goes in unrounded, so callers that
// compare after a read must pass whole eighths of a pixel, as 947.25 or 147.875 are.
FrameItem Input(long long frame, glm::vec2 at, bool down, bool left = false, bool right = false) {
    FrameItem item;
    item.frame = frame;
    item.pointer = at;
    item.down = down;
    item.left = left;
    item.right = right;
    return item;
}

// For the kinds without a pointer. Fields a kind does not use stay at their defaults, which
// matters because items are compared whole after reading.
FrameItem Other(Kind kind, long long frame, std::string text = "", bool failed = false, int place = 0) {
    FrameItem item;
    item.kind = kind;
    item.frame = frame;
    item.text = std::move(text);
    item.failed = failed;
    item.place = place;
    return item;
}

replay::Recording Sample() {
    replay::Recording rec;
    rec.header.build = "kelvorin test";
    // The top bit is set, so a seed that went through a signed or a 32-bit number on its way would
    // come back different.
    rec.header.seed = 0xfedcba9876543210ULL;
    rec.header.language = 1;
    rec.header.startTime = -86400;  // before 1970: the sign survives
    rec.header.screen = {1080, 2340};
    rec.header.sdk = "none";
    rec.header.adsFill = false;
    rec.header.adViews = true;
    // A negative number, a filled text, an empty text, and a name and value outside ASCII: each
    // must come back under its own name and in this order.
    rec.header.prefs = {{"tLevel", true, -7, ""}, {"playeritem", false, 0, "0;8;"}, {"empty", false, 0, ""},
                        {"名字", false, 0, "球"}};
    // `Other` has no parameter for a size, so this item is made first and its size filled in
    // before it joins the list.
    FrameItem screen = Other(Kind::Screen, 0);
    screen.screen = {591, 1050};
    // Gaps of every encoding: 0, inline (1 to 6), the first one with a varint (7), long ones.
    rec.items = {screen,
                 Input(0, {108, 947.25f}, true),
                 Input(1, {148, 947.25f}, true),
                 Input(7, {147.875f, 961.125f}, true),
                 Input(7, {147.875f, 961.125f}, false, true),  // gap 0, a key
                 Other(Kind::SdkAnswer, 7, "1"),
                 Other(Kind::SdkAnswer, 14, "java.lang.NoSuchMethodError: x", true),
                 Other(Kind::SdkMessage, 20, "adsIncentivizedAd|1", false, 3),
                 Other(Kind::Back, 20),
                 Other(Kind::Back, 21),
                 Input(1020, {-5, 3000}, false, false, true),
                 Input(1000000, {0, 0}, true)};
    // Frames count from 0, so the last item, on frame 1000000, needs 1000001 frames covered. With
    // fewer it would lie past its chunk, which the reader refuses.
    rec.framesCovered = 1000001;
    // The end may count more frames than the chunks cover, here 1000200 against 1000001, and
    // reading it must leave `framesCovered` as it was. The opposite, an end before the last input,
    // is refused below.
    rec.end = replay::RunEnd{1000200, 41, 3, 17, 0x1234567890abcdefULL};
    return rec;
}

// Compares part by part, so a failure names the part that differs. Callers check that the
// recording was read before they dereference it.
void ExpectSame(const replay::Recording& a, const replay::Recording& b) {
    EXPECT_EQ(a.header, b.header);
    EXPECT_EQ(a.items, b.items);
    EXPECT_EQ(a.framesCovered, b.framesCovered);
    EXPECT_EQ(a.end, b.end);
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
    replay::Recording quiet;  // frames played without a single input: they still count
    quiet.framesCovered = 9;
    for (const replay::Recording& rec : {Sample(), quiet}) {
        replay::ReadResult read = replay::Parse(replay::Encode(rec));
        ASSERT_TRUE(read.recording) << read.error;
        ExpectSame(*read.recording, rec);
    }
}

// The way a run writes it: a header, chunks as it goes, the end last; cut
// after any chunk (a crash), what was written still reads, without an end.
TEST(ReplayFile, ARunCutShortKeepsItsChunks) {
    replay::Recording rec = Sample();
    replay::Encoder encoder;
    std::string file = encoder.Header(rec.header);
    std::vector<std::size_t> chunkEnds;
    for (std::size_t i = 0; i < rec.items.size(); ++i) {
        encoder.Add(rec.items[i]);
        if (i % 3 == 2) {
            // An item on frame f needs f + 1 frames covered. The chunks close after items 2, 5, 8
            // and 11, on frames 1, 7, 20 and 1000000, and so cover 2, 8, 21 and 1000001 frames.
            file += encoder.TakeChunk(rec.items[i].frame + 1);
            EXPECT_EQ(encoder.TakeChunk(rec.items[i].frame + 1), "") << "nothing more to say, no chunk";
            chunkEnds.push_back(i + 1);
        }
    }
    // The twelve items divide evenly by three, so the last chunk already holds the last item and
    // covers all of `framesCovered`. What follows the cut is therefore the end record alone. If
    // `Sample` gained an item, the cut would lose that item too, and the checks below go by
    // `chunkEnds` to allow for it.
    std::size_t cut = file.size();
    file += encoder.TakeChunk(rec.framesCovered) + encoder.End(*rec.end);
    replay::ReadResult whole = replay::Parse(file);
    ASSERT_TRUE(whole.recording) << whole.error;
    ExpectSame(*whole.recording, rec);

    replay::ReadResult crashed = replay::Parse(file.substr(0, cut));
    ASSERT_TRUE(crashed.recording) << crashed.error;
    EXPECT_FALSE(crashed.recording->end);
    ASSERT_EQ(crashed.recording->items.size(), chunkEnds.back());
    EXPECT_EQ(crashed.recording->framesCovered, rec.items[chunkEnds.back() - 1].frame + 1);
}

// A position is kept in eighths of a pixel: what the game is handed is what
// the file gives back, to the bit.
TEST(ReplayFile, PositionsComeBackToTheBit) {
    constexpr float kFar = replay::kMaxScreen * 4.0f;  // as far as a file reaches
    // Each coordinate goes to the nearest eighth: 947.2 * 8 = 7577.6, rounded to 7578, gives
    // 947.25, and -0.0624 * 8 = -0.4992 gives 0. Whole eighths such as -3.125 stay as they are,
    // and 1e9 is held at the limit.
    const std::pair<glm::vec2, glm::vec2> cases[] = {{{947.2f, 0.1f}, {947.25f, 0.125f}},
                                                     {{-0.0624f, 719.999f}, {0, 720}},
                                                     {{-3.125f, 12.5f}, {-3.125f, 12.5f}},
                                                     {{1e9f, -1e9f}, {kFar, -kFar}}};
    for (auto [at, expected] : cases) {
        glm::vec2 kept = replay::Quantize(at);
        EXPECT_EQ(kept, expected) << at.x << ", " << at.y;
        replay::Recording rec;
        rec.items = {Input(0, kept, true)};
        replay::ReadResult read = replay::Parse(replay::Encode(rec));
        ASSERT_TRUE(read.recording) << read.error;
        // Exact equality is meant here: eighths of this size have an exact float form, so a
        // tolerance would only hide a loss.
        EXPECT_EQ(read.recording->items.at(0).pointer, kept);
    }
}

// ---------------------------------------------------------------- refused

std::string Varint(std::uint64_t v) {
    // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes 0xac
    // 0x02. The last push is outside the loop, so 0 still gives one byte.
    std::string out;
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
    return out;
}

// The length written is always the true one. A case that needs a false length joins its bytes by
// hand, as the one claiming 50 bytes for "abc" does.
std::string Record(char tag, const std::string& body) { return std::string(1, tag) + Varint(body.size()) + body; }

// Begins with the magic and one format byte, then the header's record. The case with two headers
// cuts off those leading bytes to repeat the record alone.
std::string Head(const replay::RunHeader& header = {}) { return replay::Encoder().Header(header); }

// A chunk of `items` (raw bytes), covering `covered` frames.
std::string Chunk(const std::string& items, std::uint64_t covered = 100) { return Record('I', Varint(covered) + items); }

// A new encoder knows nothing of the chunks placed before this record, so an end can be given
// fewer frames than they cover.
std::string EndRecord(long long frames) { return replay::Encoder().End({frames, 0, 1, 0, 0}); }

TEST(ReplayFile, RefusesWhatItCannotPlayAndSaysWhy) {
    const std::string magic(replay::kMagic);
    const std::string format(1, static_cast<char>(replay::kFormatVersion));
    replay::RunHeader otherRules;
    otherRules.rules = replay::kRulesVersion + 1;
    otherRules.build = "kelvorin 0ld";
    std::string head = Head();
    // The header with one field changed: its body is rebuilt around the change.
    auto headWith = [&](auto change) {
        replay::RunHeader h;
        // The untouched default header is the one the other cases build on, so a refusal here
        // comes from the changed field.
        change(h);
        return Head(h);
    };
    struct Case {
        const char* what;
        std::string bytes;
        // Searched for anywhere in the error, so an entry can stop before details it does not fix,
        // such as the rest of a position after "(chunk 0".
        std::string says;
    };
    // Bytes that start with \x00 are given with their length, since a plain literal would end at
    // the zero and leave the chunk empty. In the 70-bit case, ten bytes of 0xff carry seven bits
    // each and all announce another, which is already more than 64 bits can hold.
    const Case cases[] = {
        {"nothing", "", "it is not a Kelvorin replay"},
        {"a text file", "ring passed, score 6\n", "it is not a Kelvorin replay"},
        {"another format", magic + "\x02", "it was made by another build: replay format 2, this build reads 1"},
        {"other rules", Head(otherRules),
         "it was made by another build (kelvorin 0ld, rules " + std::to_string(replay::kRulesVersion + 1) + ")"},
        {"only the magic", magic + format, "it is damaged: no header (cut short)"},
        {"no header first", magic + format + Chunk(""), "it is damaged: no header first"},
        {"two headers", head + head.substr(magic.size() + 1), "it is damaged: a second header"},
        {"an unknown record", head + Record('Z', "x"), "it is damaged: a record of unknown kind 'Z'"},
        {"a record past the end", head + "I" + Varint(50) + "abc", "it is damaged: the record 'I' runs past the end"},
        {"a record after the end", head + EndRecord(0) + Chunk(""), "it is damaged: a record after the end"},
        {"a number of 70 bits", head + Chunk(std::string(1, '\x07') + std::string(10, '\xff') + "\x01"),
         "it is damaged: a number runs past 64 bits (chunk 0"},
        {"a text too long", head + Chunk(std::string("\x00\x01", 2) + Varint(1u << 20)),
         "it is damaged: a text of 1048576 is over 65536 (chunk 0"},
        {"a text past its record", head + Chunk(std::string("\x00\x01", 2) + Varint(9) + "ab"),
         "it is damaged: a text runs past the end (chunk 0"},
        {"an unknown item", head + Chunk(std::string("\x00\x09", 2)), "it is damaged: an item of unknown kind 9"},
        {"a move of nothing", head + Chunk(std::string("\x10\x00", 2)), "it is damaged: a move of nothing"},
        {"a move longer than any screen", head + Chunk("\x10" + Varint(~0ULL - 31)), "it is damaged: a move "},
        {"a pointer off every screen", head + Chunk("\x10" + Varint(2u << 20) + "\x10" + Varint(2u << 20)),
         "it is damaged: the pointer leaves every screen"},
        {"frames beyond count", head + Chunk("\x07" + Varint(replay::kMaxFrame) + "\x0f" + Varint(9)),
         "it is damaged: frames past"},
        {"an item past its chunk", head + Chunk("\x0b", 2), "it is damaged: an item past the frames the chunk covers"},
        {"a chunk back in time", head + Chunk("\x08", 50) + Chunk("\x08", 10),
         "it is damaged: a chunk that goes back in time"},
        {"an end before its input", head + Chunk("\x08", 50) + EndRecord(10), "it is damaged: an end before its last input"},
        {"an unknown SDK", headWith([](replay::RunHeader& h) { h.sdk = "steam"; }),
         "it is damaged: an unknown SDK 'steam'"},
        {"a frame rate of 0", headWith([](replay::RunHeader& h) { h.framesPerSecond = 0; }),
         "it is damaged: a frame rate of 0"},
        {"a screen of no pixels", headWith([](replay::RunHeader& h) { h.screen = {0, 1280}; }),
         "it is damaged: the screen width 0 is out of range"},
        {"an unknown language", headWith([](replay::RunHeader& h) { h.language = 9; }),
         "it is damaged: the language 9 is over 4"},
    };
    for (const Case& c : cases) {
        replay::ReadResult read = replay::Parse(c.bytes);
        EXPECT_FALSE(read.recording) << c.what;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.what << ": " << read.error;
    }
}

// Cut anywhere, the file reads as far as its last whole record or says it is
// cut short; it never reads as something it is not.
TEST(ReplayFile, CutAtEveryByteReadsWholeRecordsOrIsRefused) {
    replay::Recording rec = Sample();
    std::string file = replay::Encode(rec);
    // Stops one byte short of the whole file, so the end record is never complete and a recording
    // that does read must have no end.
    for (std::size_t size = 0; size < file.size(); ++size) {
        replay::ReadResult read = replay::Parse(file.substr(0, size));
        if (!read.recording) {
            EXPECT_FALSE(read.error.empty()) << size;
            // A refused cut has no recording to look at. One that reads must hold the whole
            // header, whatever chunks were lost.
            continue;
        }
        EXPECT_EQ(read.recording->header, rec.header) << size;
        EXPECT_FALSE(read.recording->end) << size;
    }
}

TEST(ReplayFile, AFileThatIsNotThereSaysSo) {
    // A file that cannot be opened is reported in the same result as a damaged one, with no
    // recording and a reason, so a caller needs only one check.
    replay::ReadResult read = replay::ReadFile("/nonexistent/run.kelreplay");
    EXPECT_FALSE(read.recording);
    EXPECT_EQ(read.error, "it cannot be opened");
}

}  // namespace
