#pragma once
// Analytics events of the desktop SDK, one JSON object a line:
//   {"t":<unix seconds>,"id":"<arg1>","text":"<arg2>"}
// in a file of the data folder. Each line is appended with a single write to a
// file opened with O_APPEND, so lines of several writers never mix. Text is
// kept as UTF-8; bytes that are not UTF-8 become U+FFFD so every line parses.
// Past rotateBytes the file becomes "<name>.1" (one older file, replaced each
// time) and a new one starts. Only a plain file is written: never a link.
#include <cstddef>
#include <string>

namespace kel {

class AnalyticsLog {
public:
    static constexpr std::size_t kRotateBytes = 4u << 20;

    explicit AnalyticsLog(std::string fileName, std::size_t rotateBytes = kRotateBytes)
        : fileName_(std::move(fileName)), rotateBytes_(rotateBytes) {}

    // The first failure writes one error line (again after a success); the
    // event is lost, the game goes on.
    void Append(const std::string& id, const std::string& text);

    // The JSON string literal (quotes included) of UTF-8 text.
    static std::string Quote(const std::string& text);

private:
    std::string fileName_;
    std::size_t rotateBytes_;
    bool failing_ = false;
};

}  // namespace kel
