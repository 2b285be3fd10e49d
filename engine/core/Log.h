#pragma once
// Plain line log and error log.
//
// The engine's errors are items of one table (engine/core/ErrorItems.h), each
// with its id and its one message; the game's own lines are free text.
// Every line goes to each registered sink. With no sink registered, lines go to
// stdout (info) and stderr (errors). Thread-safe: a line may be written from any
// thread, sinks are called under one lock, in the order they were added.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ErrorItems.h"

namespace kel {

enum class LogLevel { Info, Error };

namespace log {

void Info(std::string_view line);   // the plain log
void Error(std::string_view line);  // the error log
// One of the engine's error items, its {} filled with `parts` in order.
void Error(ErrorItem item, std::initializer_list<std::string_view> parts = {});

using Sink = std::function<void(LogLevel, std::string_view)>;
int AddSink(Sink sink);   // returns an id for RemoveSink
void RemoveSink(int id);

}  // namespace log

// Records every line written while it lives; tests read it back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
        ErrorItem item = ErrorItem::None;  // which of the engine's errors, if one
    };
    std::vector<Line> Lines() const;
    std::vector<std::string> Infos() const;
    std::vector<std::string> Errors() const;
    std::vector<ErrorItem> ErrorItems() const;  // the items among the errors, in order
    int Count(ErrorItem item) const;
    // Records nothing from now on; the lines so far stay (for a benchmark
    // that counts the frame's own allocations, not the copies kept here).
    void Stop();
    bool Contains(std::string_view text) const;      // any line equal to text
    bool ContainsPrefix(std::string_view prefix) const;
    int Count(std::string_view text) const;           // lines equal to text
    void Clear();

private:
    int id_ = 0;
    struct State;
    State* state_;
};

}  // namespace kel
