/*
 * Holds sent messages in one mutex-guarded queue until TakeAll drains it. Beside the queue, an
 * index from message key to queue position lets SendMessage find an equal waiting message without
 * a search; whatever changes the queue must keep the index in step.
 */
#include "engine/core/Messages.h"

#include <iterator>
#include <mutex>
#include <unordered_map>

namespace kel {
namespace {

// One text per message that tells any two apart (the lengths keep the fields apart).
std::string KeyOf(const Message& m) {
    // {"ab", "c", "d"} gives "2:ab1:cd", while {"a", "bc", "d"} gives "1:a2:bcd". The text comes
    // last and needs no length.
    return std::to_string(m.objectName.size()) + ':' + m.objectName + std::to_string(m.method.size()) + ':' +
           m.method + m.text;
}

struct Waiting {
    std::mutex mutex;
    std::vector<Message> queue;
    std::unordered_map<std::string, std::size_t> places;  // key → index in queue
    long long dropped = 0;

    void Reindex() {
        places.clear();
        // emplace keeps the first of equal keys, so later sends fold into the earliest one.
        for (std::size_t i = 0; i < queue.size(); ++i) places.emplace(KeyOf(queue[i]), i);
    }
};

Waiting& W() {
    static Waiting w;
    return w;
}

}  // namespace

void SendMessage(std::string objectName, std::string method, std::string text) {
    Waiting& w = W();
    Message m{std::move(objectName), std::move(method), std::move(text)};
    std::string key = KeyOf(m);
    std::lock_guard lock(w.mutex);
    // Looked up before the size check, so a repeat still folds when the queue is full.
    if (auto it = w.places.find(key); it != w.places.end()) {
        ++w.queue[it->second].folded;
        return;
    }
    if (w.queue.size() >= messages::kMaxWaiting) {
        ++w.dropped;
        return;
    }
    // The size before the push is the new message's index.
    w.places.emplace(std::move(key), w.queue.size());
    w.queue.push_back(std::move(m));
}

namespace messages {
std::vector<Message> TakeAll() {
    Waiting& w = W();
    std::lock_guard lock(w.mutex);
    std::vector<Message> out;
    if (w.queue.empty()) return out;  // most frames: the index is not swept for nothing
    out.swap(w.queue);
    w.places.clear();
    return out;
}
long long TakeDropped() {
    Waiting& w = W();
    std::lock_guard lock(w.mutex);
    long long dropped = w.dropped;
    w.dropped = 0;
    return dropped;
}
void PutBack(std::vector<Message> taken) {
    Waiting& w = W();
    std::lock_guard lock(w.mutex);
    // No limit applies here, so the queue may exceed kMaxWaiting.
    taken.insert(taken.end(), std::make_move_iterator(w.queue.begin()), std::make_move_iterator(w.queue.end()));
    w.queue.swap(taken);
    w.Reindex();
}
void Clear() {
    Waiting& w = W();
    std::lock_guard lock(w.mutex);
    w.queue.clear();
    w.places.clear();
    w.dropped = 0;
}
}  // namespace messages

}  // namespace kel
