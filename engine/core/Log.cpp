/*
 * Hands each written line to the registered sinks, or to the console when there are none. The log
 * functions and LogCapture share one registry: writing a line and adding or removing a sink take
 * the same mutex. A capture is a sink that also receives the error item; it stores lines under a
 * second mutex of its own and answers queries from a copy of them.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace kel {
namespace {

// Every sink hears the item too; a plain one ignores it.
using ItemSink = std::function<void(LogLevel, std::string_view, ErrorItem)>;

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<int, ItemSink>> sinks;
    int nextId = 1;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // never destroyed: logging works during shutdown
    return *registry;
}

// The lock is held while the sinks run and the mutex is not recursive, so a sink must not log, or
// add or remove a sink, itself: it would wait for its own thread.
void Write(LogLevel level, std::string_view line, ErrorItem item = ErrorItem::None) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (r.sinks.empty()) {
        std::FILE* out = level == LogLevel::Error ? stderr : stdout;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        return;
    }
    for (auto& [id, sink] : r.sinks) sink(level, line, item);
}

int AddItemSink(ItemSink sink) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Ids start at 1, which leaves 0 free for LogCapture to mean "no sink".
    int id = r.nextId++;
    r.sinks.emplace_back(id, std::move(sink));
    return id;
}

}  // namespace

namespace log {

void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }
void Error(ErrorItem item, std::initializer_list<std::string_view> parts) {
    Write(LogLevel::Error, ErrorItemText(item, parts), item);
}

int AddSink(Sink sink) {
    return AddItemSink([sink = std::move(sink)](LogLevel level, std::string_view line, ErrorItem) { sink(level, line); });
}

void RemoveSink(int id) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.sinks, [id](const auto& s) { return s.first == id; });
}

}  // namespace log

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : state_(new State) {
    // Locks nest in one order, registry then state; the queries take the state's lock alone.
    id_ = AddItemSink([s = state_](LogLevel level, std::string_view text, ErrorItem item) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back({level, std::string(text), item});
    });
}

LogCapture::~LogCapture() {
    // The sink must go before the state it writes to. RemoveSink waits for the registry's lock, so
    // no call into the sink is still running once it returns.
    Stop();
    delete state_;
}

void LogCapture::Stop() {
    if (id_) log::RemoveSink(id_);
    // A second Stop, such as the destructor's after an explicit one, then does nothing.
    id_ = 0;
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

std::vector<std::string> LogCapture::Infos() const {
    std::vector<std::string> out;
    for (auto& l : Lines())
        if (l.level == LogLevel::Info) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (auto& l : Lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

std::vector<ErrorItem> LogCapture::ErrorItems() const {
    std::vector<ErrorItem> out;
    for (auto& l : Lines())
        if (l.item != ErrorItem::None) out.push_back(l.item);
    return out;
}

// Asked for None, this counts info lines and free-text errors alike.
int LogCapture::Count(ErrorItem item) const {
    int n = 0;
    for (auto& l : Lines())
        if (l.item == item) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsPrefix(std::string_view prefix) const {
    for (auto& l : Lines())
        if (l.text.starts_with(prefix)) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : Lines())
        if (l.text == text) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace kel
