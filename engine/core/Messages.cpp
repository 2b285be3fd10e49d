#include "engine/core/Messages.h"

#include <iterator>
#include <mutex>

namespace kel {
namespace {
std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}
std::vector<Message>& Queue() {
    static std::vector<Message> q;
    return q;
}
}  // namespace

void SendMessage(std::string objectName, std::string method, std::string text) {
    std::lock_guard lock(QueueMutex());
    Queue().push_back({std::move(objectName), std::move(method), std::move(text)});
}

namespace messages {
std::vector<Message> TakeAll() {
    std::lock_guard lock(QueueMutex());
    std::vector<Message> out;
    out.swap(Queue());
    return out;
}
void PutBack(std::vector<Message> taken) {
    std::lock_guard lock(QueueMutex());
    std::vector<Message>& queue = Queue();
    taken.insert(taken.end(), std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
    queue.swap(taken);
}
void Clear() {
    std::lock_guard lock(QueueMutex());
    Queue().clear();
}
}  // namespace messages

}  // namespace kel
