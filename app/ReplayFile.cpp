/*
 * Packs a recording into bytes and reads it back, checking each field on the way. The bytes open
 * with a magic text and a format version, followed by records made of a tag, a length and a body:
 * one header 'H', chunks of input 'I' and at most one end 'E'. Encoder stores frames, pointer and
 * buttons as changes from the item before, and ReadChunk adds them up again in a ChunkState that
 * lives across chunks, so chunks make sense only in order. Writer and reader must list the fields
 * in the same order, as nothing in a body names them.
 */
#include "app/ReplayFile.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#ifndef KEL_BUILD_LABEL
#define KEL_BUILD_LABEL "unknown"
#endif

namespace replay {

// Shown to people in messages. Parse compares the rules version, not this label, when it decides
// whether a recording can be played.
std::string BuildLabel() { return KEL_BUILD_LABEL; }

namespace {

// ---------------------------------------------------------------- writing

void PutVarint(std::string& out, std::uint64_t v) {
    // Seven bits go into each byte, lowest first, and the top bit says that more follow. 300
    // becomes 0xac 0x02: 300 & 0x7f is 0x2c, plus the top bit, and then 300 >> 7 is 2. Zero still
    // takes one byte.
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Cast straight to unsigned, -1 would take ten bytes as a varint.
std::uint64_t ZigZag(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
std::int64_t UnZigZag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

void PutSigned(std::string& out, std::int64_t v) { PutVarint(out, ZigZag(v)); }

void PutText(std::string& out, std::string_view text) {
    PutVarint(out, text.size());
    out.append(text);
}

// The length in front lets the reader cut out a body before decoding it, and lets a body end
// without a mark of its own.
std::string Record(char tag, const std::string& body) {
    std::string out(1, tag);
    PutVarint(out, body.size());
    return out + body;
}

// An item's first byte holds these change bits on top and the frame gap in the low three bits. If
// no change bit is set, a byte from Other follows that says what the item is.
constexpr std::uint8_t kPress = 0x08, kX = 0x10, kY = 0x20, kLeft = 0x40, kRight = 0x80;
// Both the mask for the gap and the sign that it didn't fit. Gaps 0 to 6 are stored as they are; a
// gap of 10 is stored as 7 with a varint of 3 after it.
constexpr std::uint8_t kGapInline = 7;
// These numbers are written into the file, so changing one changes the format.
enum Other : std::uint8_t { kAnswer = 1, kFailedAnswer = 2, kMessage = 3, kScreenSize = 4, kBack = 5 };

int ToUnits(float pixels) { return static_cast<int>(std::lround(pixels * kPositionScale)); }

// ---------------------------------------------------------------- reading

class Reader {
public:
    Reader(std::string_view bytes, std::string where) : bytes_(bytes), where_(std::move(where)) {}

    bool Ok() const { return error_.empty(); }
    bool AtEnd() const { return at_ == bytes_.size(); }
    const std::string& Error() const { return error_; }

    // Keeps the first failure, as later ones tend to follow from it. Returning false lets callers
    // fail and return in one step. The byte position counts from the start of this reader's own
    // bytes, which for a record is its body, not the file.
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what + " (" + where_ + ", byte " + std::to_string(at_) + ")";
        return false;
    }
    bool Byte(std::uint8_t& out) {
        if (at_ >= bytes_.size()) return Fail("cut short");
        out = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    bool Varint(std::uint64_t& out) {
        out = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            // Nine bytes carry 63 bits, so the tenth has room for one more. Anything above 1 there
            // would either lose bits or ask for an eleventh byte.
            if (shift == 63 && b > 1) break;
            out |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return Fail("a number runs past 64 bits");
    }
    // A varint no larger than `most`.
    bool Count(std::uint64_t most, std::uint64_t& out, const char* what) {
        if (!Varint(out)) return false;
        if (out > most) return Fail(std::string(what) + " " + std::to_string(out) + " is over " + std::to_string(most));
        return true;
    }
    bool Signed(std::int64_t& out) {
        std::uint64_t v;
        if (!Varint(v)) return false;
        out = UnZigZag(v);
        return true;
    }
    bool SignedWithin(std::int64_t least, std::int64_t most, std::int64_t& out, const char* what) {
        if (!Signed(out)) return false;
        if (out < least || out > most) return Fail(std::string(what) + " " + std::to_string(out) + " is out of range");
        return true;
    }
    bool Text(std::string& out) {
        std::uint64_t n;
        if (!Count(kMaxText, n, "a text of")) return false;
        // Compared with what is left rather than by adding n to at_, as a huge n could wrap around
        // in the sum.
        if (n > bytes_.size() - at_) return Fail("a text runs past the end");
        out.assign(bytes_.substr(at_, n));
        at_ += n;
        return true;
    }
    bool Flag(bool& out) {
        std::uint8_t b = 0;
        if (!Byte(b)) return false;
        // Other values are refused rather than read as yes, so that damaged bytes show up here.
        if (b > 1) return Fail("a yes/no byte reads " + std::to_string(b));
        out = b == 1;
        return true;
    }
    // The next record's tag and bytes.
    bool NextRecord(char& tag, std::string_view& body) {
        std::uint8_t t = 0;
        std::uint64_t n;
        if (!Byte(t) || !Varint(n)) return false;
        if (n > bytes_.size() - at_) return Fail(std::string("the record '") + Printable(t) + "' runs past the end");
        tag = static_cast<char>(t);
        body = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }
    static std::string Printable(std::uint8_t c) {
        if (c >= 0x20 && c < 0x7f) return std::string(1, static_cast<char>(c));
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        return hex;
    }

private:
    std::string_view bytes_;
    std::string where_;
    std::size_t at_ = 0;
    std::string error_;
};

bool ReadHeader(std::string_view body, RunHeader& h, std::string& error) {
    Reader r(body, "header");
    std::uint64_t rules, language, fps, prefs;
    std::int64_t start, w, h2;
    // The && chain stops at the first bad field, and the fields stand in the order Encoder::Header
    // writes them. Numbers go into wide locals first, so each range is checked before the value is
    // narrowed to an int.
    bool ok = r.Count(1u << 30, rules, "the rules version") && r.Text(h.build) && r.Varint(h.seed) &&
              r.Count(kLanguages - 1, language, "the language") && r.Signed(start) &&
              r.SignedWithin(1, kMaxScreen, w, "the screen width") &&
              r.SignedWithin(1, kMaxScreen, h2, "the screen height") &&
              r.Count(1000, fps, "the frame rate") && r.Text(h.sdk) && r.Flag(h.adsFill) && r.Flag(h.adViews) &&
              r.Count(kMaxPrefs, prefs, "the number of stored values");
    if (ok && fps == 0) ok = r.Fail("a frame rate of 0");
    if (ok && h.sdk != "desktop" && h.sdk != "jni" && h.sdk != "none") ok = r.Fail("an unknown SDK '" + h.sdk + "'");
    // The count was limited by kMaxPrefs above, so a damaged count can't keep this loop going, and
    // ok ends it at the first bad entry. The yes/no byte after each key says whether a number or a
    // text follows.
    for (std::uint64_t i = 0; ok && i < prefs; ++i) {
        StoredPref p;
        std::int64_t number = 0;
        ok = r.Text(p.key) && r.Flag(p.isInt) &&
             (p.isInt ? r.SignedWithin(INT32_MIN, INT32_MAX, number, "a stored number") : r.Text(p.text));
        p.number = static_cast<int>(number);
        h.prefs.push_back(std::move(p));
    }
    if (ok && !r.AtEnd()) ok = r.Fail("bytes after the header's last field");
    if (!ok) {
        // Leaves before the locals are copied out, since those that were not reached hold no
        // value. h may be partly filled by now, and Parse drops the whole recording on this path.
        error = r.Error();
        return false;
    }
    h.rules = static_cast<int>(rules);
    h.language = static_cast<int>(language);
    h.startTime = start;
    h.screen = {static_cast<int>(w), static_cast<int>(h2)};
    h.framesPerSecond = static_cast<int>(fps);
    return true;
}

// Decodes one chunk, carrying the input and frame on from the chunk before.
struct ChunkState {
    long long frame = 0;
    glm::ivec2 units{0, 0};
    bool down = false, left = false, right = false;
};

bool ReadChunk(std::string_view body, int index, ChunkState& s, Recording& rec, std::string& error) {
    Reader r(body, "chunk " + std::to_string(index));
    std::uint64_t covered;
    bool ok = r.Count(kMaxFrame, covered, "the frames covered");
    while (ok && !r.AtEnd()) {
        std::uint8_t first = 0;
        ok = r.Byte(first);
        std::uint64_t gap = first & kGapInline;
        // The low bits were all set, so the rest of the gap follows: 7 plus a varint of 3 gives
        // 10.
        if (ok && gap == kGapInline) {
            std::uint64_t more;
            ok = r.Count(kMaxFrame, more, "a gap of");
            gap += more;
        }
        if (!ok) break;
        if (s.frame + static_cast<long long>(gap) > kMaxFrame) {
            ok = r.Fail("frames past " + std::to_string(kMaxFrame));
            break;
        }
        // Gaps are only added, so items come out in frame order. A gap of 0 puts another item into
        // the same frame.
        s.frame += static_cast<long long>(gap);
        FrameItem item;
        item.frame = s.frame;
        std::uint8_t changes = first & ~kGapInline;
        if (changes) {
            std::int64_t dx = 0, dy = 0;
            constexpr std::int64_t kReach = std::int64_t(kMaxScreen) * 4 * kPositionScale;
            if (changes & kX) ok = ok && r.SignedWithin(-kReach, kReach, dx, "a move");
            if (changes & kY) ok = ok && r.SignedWithin(-kReach, kReach, dy, "a move");
            // Encoder::Add sets a move bit only when that coordinate changed, so a move of zero
            // means damaged bytes.
            if (ok && (((changes & kX) && dx == 0) || ((changes & kY) && dy == 0))) ok = r.Fail("a move of nothing");
            if (!ok) break;
            // Added in 64 bits and checked before it is narrowed, so a run of large moves ends in
            // an error and not in an overflow.
            glm::i64vec2 next = glm::i64vec2(s.units) + glm::i64vec2(dx, dy);
            if (std::llabs(next.x) > kReach || std::llabs(next.y) > kReach) {
                ok = r.Fail("the pointer leaves every screen");
                break;
            }
            s.units = glm::ivec2(next);
            // Button bits mean "changed", not "pressed": the first kPress puts the pointer down,
            // the next one lifts it. One lost item would turn around all the later ones.
            if (changes & kPress) s.down = !s.down;
            if (changes & kLeft) s.left = !s.left;
            if (changes & kRight) s.right = !s.right;
            item.kind = FrameItem::Kind::Input;
            // The item gets the full state, not just what changed, so whoever plays it need not
            // remember earlier items.
            item.pointer = glm::vec2(s.units) / static_cast<float>(kPositionScale);
            item.down = s.down;
            item.left = s.left;
            item.right = s.right;
        } else {
            std::uint8_t kind = 0;
            if (!r.Byte(kind)) {
                ok = false;
                break;
            }
            std::uint64_t place;
            std::int64_t w = 0, h = 0;  // 0 unless read: a failed width skips the height
            switch (kind) {
                case kAnswer:
                case kFailedAnswer:
                    item.kind = FrameItem::Kind::SdkAnswer;
                    item.failed = kind == kFailedAnswer;
                    ok = r.Text(item.text);
                    break;
                case kMessage:
                    item.kind = FrameItem::Kind::SdkMessage;
                    ok = r.Count(1u << 20, place, "a message's place") && r.Text(item.text);
                    item.place = static_cast<int>(place);
                    break;
                case kScreenSize:
                    item.kind = FrameItem::Kind::Screen;
                    ok = r.SignedWithin(1, kMaxScreen, w, "a screen width") &&
                         r.SignedWithin(1, kMaxScreen, h, "a screen height");
                    item.screen = {static_cast<int>(w), static_cast<int>(h)};
                    break;
                case kBack: item.kind = FrameItem::Kind::Back; break;
                default: ok = r.Fail("an item of unknown kind " + std::to_string(kind));
            }
        }
        if (ok) rec.items.push_back(std::move(item));
    }
    // covered counts frames, while an item's frame is numbered from 0: an item in frame 9 needs at
    // least 10 frames covered. With no items yet there is nothing to make room for.
    if (ok && static_cast<long long>(covered) < s.frame + (rec.items.empty() ? 0 : 1))
        ok = r.Fail("an item past the frames the chunk covers");
    // Each count runs from the start of the recording, so it may stay the same from chunk to chunk
    // but not shrink.
    if (ok && static_cast<long long>(covered) < rec.framesCovered) ok = r.Fail("a chunk that goes back in time");
    if (!ok) {
        error = r.Error();
        return false;
    }
    rec.framesCovered = static_cast<long long>(covered);
    return true;
}

bool ReadEnd(std::string_view body, RunEnd& end, std::string& error) {
    Reader r(body, "end");
    std::uint64_t frames, events;
    std::int64_t score, level;
    bool ok = r.Count(kMaxFrame, frames, "the frames") &&
              r.SignedWithin(INT32_MIN, INT32_MAX, score, "the score") &&
              r.SignedWithin(INT32_MIN, INT32_MAX, level, "the level") &&
              r.Count(INT32_MAX, events, "the events") && r.Varint(end.eventsHash);
    if (ok && !r.AtEnd()) ok = r.Fail("bytes after the end's last field");
    // As in the header, the locals are used only once all of them were read and the body is used
    // up.
    if (!ok) {
        error = r.Error();
        return false;
    }
    end.frames = static_cast<long long>(frames);
    end.score = static_cast<int>(score);
    end.level = static_cast<int>(level);
    end.events = static_cast<int>(events);
    return true;
}

}  // namespace

// Rounds a position to the units of the file and divides by the same scale as ReadChunk, so a run
// that plays on this result uses the values its replay will see. Clamping comes first, so the
// rounded number stays within the range ReadChunk accepts.
glm::vec2 Quantize(glm::vec2 position) {
    constexpr float kReach = static_cast<float>(kMaxScreen) * 4;
    glm::vec2 clamped = glm::clamp(position, glm::vec2(-kReach), glm::vec2(kReach));
    return glm::vec2(ToUnits(clamped.x), ToUnits(clamped.y)) / static_cast<float>(kPositionScale);
}

// ---------------------------------------------------------------- Encoder

std::string Encoder::Header(const RunHeader& h) {
    std::string body;
    PutVarint(body, static_cast<std::uint64_t>(h.rules));
    PutText(body, h.build);
    PutVarint(body, h.seed);
    PutVarint(body, static_cast<std::uint64_t>(h.language));
    PutSigned(body, h.startTime);
    PutSigned(body, h.screen.x);
    PutSigned(body, h.screen.y);
    PutVarint(body, static_cast<std::uint64_t>(h.framesPerSecond));
    PutText(body, h.sdk);
    body.push_back(h.adsFill ? 1 : 0);
    body.push_back(h.adViews ? 1 : 0);
    PutVarint(body, h.prefs.size());
    for (const StoredPref& p : h.prefs) {
        PutText(body, p.key);
        body.push_back(p.isInt ? 1 : 0);
        p.isInt ? PutSigned(body, p.number) : PutText(body, p.text);
    }
    // The opening stands outside the record, so Parse can check the format version before it
    // relies on the layout of any record.
    return Opening() + Record('H', body);
}

std::string Encoder::Opening() {
    std::string out(kMagic);
    out.push_back(static_cast<char>(kFormatVersion));
    return out;
}

// Items must come in frame order, as the gap is written as an unsigned number. They gather in
// pending_ until TakeChunk collects them.
void Encoder::Add(const FrameItem& item) {
    long long gap = item.frame - lastFrame_;
    lastFrame_ = item.frame;
    auto start = [&](std::uint8_t changes) {
        pending_.push_back(static_cast<char>(changes | (gap < kGapInline ? gap : kGapInline)));
        if (gap >= kGapInline) PutVarint(pending_, static_cast<std::uint64_t>(gap - kGapInline));
    };
    switch (item.kind) {
        case FrameItem::Kind::Input: {
            glm::ivec2 units(ToUnits(item.pointer.x), ToUnits(item.pointer.y));
            // Compared in whole units, so a movement too small to change the rounded position
            // counts as none.
            std::uint8_t changes = (units.x != last_.x ? kX : 0) | (units.y != last_.y ? kY : 0) |
                                   (item.down != down_ ? kPress : 0) | (item.left != left_ ? kLeft : 0) |
                                   (item.right != right_ ? kRight : 0);
            if (!changes) {  // nothing changed: keep the frame for the next item
                // Takes the gap back, so the next item counts from the last one written. After an
                // item in frame 10, an unchanged one in frame 12 is dropped and one in frame 15
                // gets a gap of 5. Writing it would also break the format, as an item without
                // change bits is read as one with a kind byte.
                lastFrame_ -= gap;
                return;
            }
            start(changes);
            if (changes & kX) PutSigned(pending_, units.x - last_.x);
            if (changes & kY) PutSigned(pending_, units.y - last_.y);
            last_ = units;
            down_ = item.down;
            left_ = item.left;
            right_ = item.right;
            return;
        }
        case FrameItem::Kind::SdkAnswer:
            start(0);
            pending_.push_back(static_cast<char>(item.failed ? kFailedAnswer : kAnswer));
            // Cut to kMaxText because Reader::Text refuses anything longer, which would make the
            // whole file unreadable.
            PutText(pending_, item.text.substr(0, kMaxText));
            return;
        case FrameItem::Kind::SdkMessage:
            start(0);
            pending_.push_back(static_cast<char>(kMessage));
            PutVarint(pending_, static_cast<std::uint64_t>(item.place));
            PutText(pending_, item.text.substr(0, kMaxText));
            return;
        case FrameItem::Kind::Screen:
            start(0);
            pending_.push_back(static_cast<char>(kScreenSize));
            PutSigned(pending_, item.screen.x);
            PutSigned(pending_, item.screen.y);
            return;
        case FrameItem::Kind::Back:
            start(0);
            pending_.push_back(static_cast<char>(kBack));
            return;
    }
}

std::string Encoder::TakeChunk(long long framesCovered) {
    // Frames that went by without input still make a chunk, so the file knows how far the run got.
    // If neither items nor frames were added, the empty text means there is nothing to write.
    if (pending_.empty() && framesCovered <= covered_) return {};
    covered_ = framesCovered;
    std::string body;
    PutVarint(body, static_cast<std::uint64_t>(framesCovered));
    body += pending_;
    // Only the bytes are dropped. The last frame, pointer and buttons stay, as the next chunk goes
    // on from them.
    pending_.clear();
    return Record('I', body);
}

std::string Encoder::End(const RunEnd& end) {
    std::string body;
    PutVarint(body, static_cast<std::uint64_t>(end.frames));
    PutSigned(body, end.score);
    PutSigned(body, end.level);
    PutVarint(body, static_cast<std::uint64_t>(end.events));
    PutVarint(body, end.eventsHash);
    return Record('E', body);
}

std::string Encode(const Recording& rec) {
    Encoder encoder;
    std::string out = encoder.Header(rec.header);
    for (const FrameItem& item : rec.items) encoder.Add(item);
    // A covered count that falls short of the last item is raised to fit it, or ReadChunk would
    // refuse the result: a last item in frame 9 with 5 frames covered gives 10.
    long long covered = rec.items.empty() ? rec.framesCovered : std::max(rec.framesCovered, rec.items.back().frame + 1);
    out += encoder.TakeChunk(covered);
    if (rec.end) out += encoder.End(*rec.end);
    return out;
}

// ---------------------------------------------------------------- Parse

ReadResult Parse(std::string_view bytes) {
    ReadResult result;
    if (bytes.size() > kMaxFileBytes) {
        result.error = "it is " + std::to_string(bytes.size()) + " bytes, more than a recording ever is";
        return result;
    }
    // The extra byte is the format version, so it can be read below without another size check.
    if (bytes.size() < kMagic.size() + 1 || bytes.substr(0, kMagic.size()) != kMagic) {
        result.error = "it is not a Kelvorin replay";
        return result;
    }
    // Goes through an unsigned byte because char may be signed, and a version of 200 would then
    // read as -56.
    int format = static_cast<std::uint8_t>(bytes[kMagic.size()]);
    if (format != kFormatVersion) {
        result.error = "it was made by another build: replay format " + std::to_string(format) + ", this build reads " +
                       std::to_string(kFormatVersion);
        return result;
    }
    Reader r(bytes.substr(kMagic.size() + 1), "file");
    Recording rec;
    ChunkState state;
    bool header = false;
    int chunks = 0;
    std::string error;
    // Two errors can end the loop: the file reader's own, which makes Ok false, and the one a body
    // reader leaves in error, which needs a break.
    while (r.Ok() && !r.AtEnd()) {
        char tag = 0;
        std::string_view body;
        if (!r.NextRecord(tag, body)) break;
        if (rec.end) {
            r.Fail("a record after the end");
        } else if (!header && tag != 'H') {
            r.Fail("no header first");
        } else if (tag == 'H') {
            if (header) {
                r.Fail("a second header");
            } else if (!ReadHeader(body, rec.header, error)) {
                // The rules are compared as soon as the header is read, so a recording made under
                // other rules gets its own message and its input is not decoded.
                break;
            } else if (rec.header.rules != kRulesVersion) {
                result.error = "it was made by another build (" + rec.header.build + ", rules " +
                               std::to_string(rec.header.rules) + "); this build (" + BuildLabel() + ") plays rules " +
                               std::to_string(kRulesVersion);
                return result;
            }
            header = true;
        } else if (tag == 'I') {
            if (!ReadChunk(body, chunks++, state, rec, error)) break;
        } else if (tag == 'E') {
            RunEnd end;
            if (!ReadEnd(body, end, error)) break;
            // The end may count more frames than the chunks cover, but not fewer.
            if (end.frames < rec.framesCovered) {
                r.Fail("an end before its last input");
            }
            rec.end = end;
        } else {
            r.Fail("a record of unknown kind '" + Reader::Printable(static_cast<std::uint8_t>(tag)) + "'");
        }
    }
    // A body's error is the closer one and wins. Without one, the reader's own failure counts, and
    // last a file that stopped right after its opening. A missing end record is no error: rec.end
    // stays unset.
    if (error.empty() && !r.Ok()) error = r.Error();
    if (error.empty() && !header) error = "no header (cut short)";
    if (!error.empty()) {
        result.error = "it is damaged: " + error;
        return result;
    }
    result.recording = std::move(rec);
    return result;
}

ReadResult ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "it cannot be opened"};
    std::string bytes;
    char buffer[1 << 16];
    // The last read usually comes up short and fails although it brought bytes, so gcount decides
    // whether there is something to add. The read after it brings nothing and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so a huge file is given up at most one buffer past the limit
        // instead of being loaded whole.
        if (bytes.size() > kMaxFileBytes) return Parse(bytes);  // says it is too large
    }
    if (in.bad()) return {std::nullopt, "it cannot be read"};
    return Parse(bytes);
}

// An FNV-1a hash carried from line to line: pass in the last result to go on. The line break is
// hashed too, so "ab" then "c" differs from "a" then "bc". The unsigned cast gives bytes from 0x80
// up the same result whether or not char is signed.
std::uint64_t HashLine(std::uint64_t hash, std::string_view line) {
    for (char c : line) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 1099511628211ULL;
    }
    hash ^= '\n';
    return hash * 1099511628211ULL;
}

}  // namespace replay
