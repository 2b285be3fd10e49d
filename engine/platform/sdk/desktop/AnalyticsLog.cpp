/*
 * Builds one JSON line per event and appends it to a file that is opened and closed within the
 * call, so no descriptor is held between events. Append makes the whole line first, with Quote
 * walking each text one UTF-8 sequence at a time, then rotates if the line would not fit, then
 * writes. Steps that fail leave their reason in a string, and failing_ carries the outcome to the
 * next call so that a run of failures logs once.
 */
#include "engine/platform/sdk/desktop/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace kel {
namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is not one
// (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short).
std::size_t Utf8SequenceAt(const std::string& s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // Leads 0x80 to 0xBF are stray continuations and 0xC0 and 0xC1 could only start overlong
    // forms, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 would encode a value below U+0800, which fits in two bytes; ED A0 would start the
        // surrogates at U+D800.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before byte(i + 1) is read: a lone C3 at the end needs two bytes, has one, and
    // gives 0.
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

void AppendEscapedAscii(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    if (c < 0x20 || c == 0x7F) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        out += escaped;
    } else {
        out += static_cast<char>(c);
    }
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. On false, part
// of the bytes may already be in the file.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string AnalyticsLog::Quote(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = Utf8SequenceAt(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            // Skips one byte only, so good text right after a bad byte survives: E2 41 gives
            // U+FFFD and then "A".
            ++i;
        } else if (length == 1) {
            AppendEscapedAscii(out, static_cast<unsigned char>(text[i++]));
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out + "\"";
}

void AnalyticsLog::Append(const std::string& id, const std::string& text) {
    std::string path = DataFolder::Combine(fileName_);
    if (path.empty()) return;  // Combine has said why
    std::string line = "{\"t\":" + std::to_string(static_cast<long long>(std::time(nullptr))) +
                       ",\"id\":" + Quote(id) + ",\"text\":" + Quote(text) + "}\n";
    std::string why;
    int fd = files::OpenPlainFile(path, O_WRONLY | O_CREAT | O_APPEND, why);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 &&
        static_cast<unsigned long long>(info.st_size) + line.size() > rotateBytes_) {
        // Full: it becomes the one older file (replacing the last one) and a new one starts.
        ::close(fd);
        // Stays -1 when the rename fails: the event is dropped and the full file does not grow.
        fd = -1;
        if (::rename(path.c_str(), (path + ".1").c_str()) != 0) why = std::string("cannot rotate: ") + std::strerror(errno);
        else fd = files::OpenPlainFile(path, O_WRONLY | O_CREAT | O_APPEND, why);
    }
    // A line cut short (a full disk) is cut off again, so the next one starts a line of its own.
    if (fd >= 0 && ::fstat(fd, &info) == 0 && !WriteAll(fd, line)) {
        why = std::strerror(errno);
        // info was read again just before the write, so after a rotation this is the new file's
        // length.
        if (::ftruncate(fd, info.st_size) != 0) why += "; a part line is left";
    }
    if (fd >= 0) ::close(fd);
    if (why.empty()) {
        failing_ = false;
        return;
    }
    if (!failing_) log::Error(ErrorItem::AnalyticsNotWritten, {path, why});
    failing_ = true;
}

}  // namespace kel
