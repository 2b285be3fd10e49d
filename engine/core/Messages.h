#pragma once
// Messages to a named scene object's method, from any thread.
//
// SendMessage queues (object name, method name, text). The frame loop delivers
// queued messages at the start of each frame, one at a time, in the order they
// were sent: it finds the active object with that name and calls the handler
// that one of its components registered under the method name
// (Component::RegisterMessage). An unknown object, an unknown method or a
// handler that throws writes one error line; nothing propagates.
//
// What waits is bounded, as a sender on another thread (the SDK) may send
// without end between two frames: a message equal to one still waiting (same
// object, method and text) is folded into it, delivered once where the first
// stood, with one line saying how many came; and at most kMaxWaiting different
// messages wait, later ones being dropped and counted in one line.
#include <cstddef>
#include <string>
#include <vector>

namespace kel {

struct Message {
    std::string objectName;
    std::string method;
    std::string text;
    long long folded = 0;  // equal messages sent while this one waited
};

// Thread-safe; callable before any engine exists (messages wait in the queue).
void SendMessage(std::string objectName, std::string method, std::string text);

namespace messages {
inline constexpr std::size_t kMaxWaiting = 1024;

std::vector<Message> TakeAll();  // drains the queue; used by the frame loop
// Messages refused since the last call, as the queue held kMaxWaiting.
long long TakeDropped();
// Puts taken messages back at the head of the queue, before any sent since:
// a recorder of a run looks at what the next frame will deliver.
void PutBack(std::vector<Message> taken);
void Clear();
}  // namespace messages

}  // namespace kel
