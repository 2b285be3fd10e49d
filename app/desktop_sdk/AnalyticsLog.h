#pragma once
// Analytics events of the desktop SDK, one JSON object a line:
//   {"t":<unix seconds>,"id":"<arg1>","text":"<arg2>"}
// in a file of the data folder. Each line is appended with a single write to a
// file opened with O_APPEND, so lines of several writers never mix. Text is
// kept as UTF-8; bytes that are not UTF-8 become U+FFFD so every line parses.
#include <string>

namespace kel {

class AnalyticsLog {
public:
    explicit AnalyticsLog(std::string fileName) : fileName_(std::move(fileName)) {}

    // Failures write one error line; the event is lost, the game goes on.
    void Append(const std::string& id, const std::string& text);

    // The JSON string literal (quotes included) of UTF-8 text.
    static std::string Quote(const std::string& text);

private:
    std::string fileName_;
};

}  // namespace kel
