#pragma once
// A small HTTP server on 127.0.0.1 (any free port) for the tests: each path
// answers as set, every request is counted, and an answer can be held back
// until the test lets it go (a download in flight, a server too slow).
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pushtest {

struct Answer {
    int status = 200;
    std::string body;
    std::string location;  // sent as Location when set
    bool chunked = false;  // no Content-Length: the size is only known as it arrives
    bool held = false;     // waits for Release (or the server's end)
    std::string contentType = "application/octet-stream";
};

inline Answer Ok(std::string body) { return {200, std::move(body), "", false, false}; }
inline Answer Status(int status, std::string body = "") { return {status, std::move(body), "", false, false}; }
inline Answer Chunked(std::string body) { return {200, std::move(body), "", true, false}; }
inline Answer Held(std::string body) {
    Answer held = Ok(std::move(body));  // built from Ok's: GCC 12 misreads the move here (-Warray-bounds)
    held.held = true;
    return held;
}
inline Answer Redirect(int status, std::string location) { return {status, "", std::move(location), false, false}; }
inline Answer Typed(std::string body, std::string contentType) {
    return {200, std::move(body), "", false, false, std::move(contentType)};
}

class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would be lost, and the join would never end.
        for (int i = 0; i < 10000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        Release();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return Base() + path; }

    void Set(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    // Lets every held answer go, now and from now on.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }
    int Hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(paths_.begin(), paths_.end(), path));
    }
    int HitsUnder(const std::string& prefix) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(
            std::count_if(paths_.begin(), paths_.end(), [&](const std::string& p) { return p.starts_with(prefix); }));
    }
    int Arrived() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(paths_.size());
    }

private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        paths_.push_back(req.path);
        auto it = answers_.find(req.path);
        if (it == answers_.end()) {
            res.status = 404;
            return;
        }
        Answer answer = it->second;
        // Bounded: a forgotten Release cannot keep the server from stopping.
        if (answer.held) cv_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
        lock.unlock();
        res.status = answer.status;
        if (!answer.location.empty()) res.set_header("Location", answer.location);
        if (!answer.chunked) {
            res.set_content(answer.body, answer.contentType);
            return;
        }
        auto body = std::make_shared<std::string>(std::move(answer.body));
        res.set_chunked_content_provider(answer.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
            constexpr std::size_t kPiece = 16 * 1024;
            if (offset < body->size()) sink.write(body->data() + offset, std::min(kPiece, body->size() - offset));
            if (offset + kPiece >= body->size()) sink.done();
            return true;
        });
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> paths_;
};

}  // namespace pushtest
