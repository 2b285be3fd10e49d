// The wire of the desktop and the phone: libcurl's multi interface. libcurl
// (and the TLS libraries behind it) is opened on a worker at the first request
// that goes out; requests made meanwhile wait for it while frames go on.
#if !defined(__EMSCRIPTEN__)

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/BackgroundJob.h"
#include "engine/web/CurlLibrary.h"
#include "engine/web/Transport.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebRequest.h"

namespace kel::web::detail {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMaxRedirects = 3;

// Every call below holds a handle libcurl made, so the library is open.
const CurlApi& Lib() { return *Curl(); }

// One request on its way: the address of the current hop and what arrived.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    std::string url;
    bool startedHere = false;  // the first address named this machine
    bool mayReachHere = false; // the current hop may connect to this machine
    std::string refusedAddress;  // set when a connection was refused for it
    int redirects = 0;
    Clock::time_point deadline;  // of the whole request, redirects included
    std::chrono::milliseconds connectTimeout{0};
    std::shared_ptr<const std::string> trusted;  // PEM; null: the system's bundle
    std::string body;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) Lib().easy_cleanup(easy);
    }
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (t->body.size() + bytes > t->request->Cap()) {
        t->overCap = true;
        return 0;  // curl stops the transfer with a write error
    }
    t->body.append(data, bytes);
    return bytes;
}

// Every connection curl opens passes here first: one to this machine is only
// made for a request that named it all the way.
curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* t = static_cast<Transfer*>(user);
    if (!t->mayReachHere && IsThisMachineAddress(address->addr)) {
        t->refusedAddress = HostOf(t->url);
        return CURL_SOCKET_BAD;
    }
    return ::socket(address->family, address->socktype, address->protocol);
}

long Milliseconds(Clock::duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

// Sets the options for the transfer's current address; false once its time is up.
bool Configure(Transfer& t) {
    long remaining = Milliseconds(t.deadline - Clock::now());
    if (remaining <= 0) return false;
    bool loopback = IsLoopbackHost(HostOf(t.url));
    t.mayReachHere = t.startedHere && loopback;
    CURL* e = t.easy;
    Lib().easy_setopt(e, CURLOPT_URL, t.url.c_str());
    // Plain http only to this machine, and redirects are followed here, one checked hop at a time.
    Lib().easy_setopt(e, CURLOPT_PROTOCOLS_STR, loopback ? "http,https" : "https");
    Lib().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    Lib().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    Lib().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    Lib().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (t.trusted) {  // in place of the system's bundle; curl keeps its own copy
        curl_blob blob{const_cast<char*>(t.trusted->data()), t.trusted->size(), CURL_BLOB_COPY};
        Lib().easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    // A request to this machine never goes through a proxy from the environment.
    Lib().easy_setopt(e, CURLOPT_PROXY, loopback ? "" : nullptr);
    Lib().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A name lookup still running when the request is dropped or the engine
    // closes is left to end on its own thread instead of being waited for:
    // a resolver that never answers would hold the frame or the exit.
    Lib().easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    Lib().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(remaining, Milliseconds(t.connectTimeout)));
    Lib().easy_setopt(e, CURLOPT_TIMEOUT_MS, remaining);
    Lib().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.request->Cap()));
    Lib().easy_setopt(e, CURLOPT_WRITEFUNCTION, Receive);
    Lib().easy_setopt(e, CURLOPT_WRITEDATA, &t);
    Lib().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    Lib().easy_setopt(e, CURLOPT_USERAGENT, "Kelvorin");
    Lib().easy_setopt(e, CURLOPT_PRIVATE, &t);
    Lib().easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    Lib().easy_setopt(e, CURLOPT_OPENSOCKETDATA, &t);
    t.body.clear();
    t.refusedAddress.clear();
    t.overCap = false;
    t.errorText[0] = '\0';
    return true;
}

std::string TransferError(const Transfer& t, CURLcode code) {
    if (!t.refusedAddress.empty())
        return "refused to connect: " + t.refusedAddress + " is this machine, and the request did not start here";
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
        return "the answer is larger than " + std::to_string(t.request->Cap()) + " bytes";
    std::string why = Lib().easy_strerror(code);
    if (t.errorText[0]) why += std::string(": ") + t.errorText;
    return why;
}

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// libcurl opened on a worker, once a process: every transport asks the same job.
std::shared_ptr<BackgroundJob<bool>> OpenLibraryMeanwhile() {
    static std::mutex mutex;
    static std::shared_ptr<BackgroundJob<bool>> job;
    std::lock_guard lock(mutex);
    if (!job) job = BackgroundJob<bool>::Start([] { return Curl() != nullptr; });
    return job;
}

class CurlTransport final : public Transport {
public:
    ~CurlTransport() override {
        StopAll();
        if (multi_) Lib().multi_cleanup(multi_);
    }

    std::string Begin(std::shared_ptr<WebRequest> request) override {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        t->url = t->request->Url();
        t->startedHere = IsLoopbackHost(HostOf(t->url));
        WebTimeouts timeouts = WebRequest::Timeouts();
        t->deadline = Clock::now() + timeouts.total;
        t->connectTimeout = timeouts.connect;
        t->trusted = WebRequest::TrustedCertificates();
        if (!multi_) {  // the library is still to be opened: the first frame end after it is starts it
            if (!opening_) opening_ = OpenLibraryMeanwhile();
            waiting_.push_back(std::move(t));
            return "";
        }
        if (!Start(*t)) return "cannot start the request";
        transfers_.push_back(std::move(t));
        return "";
    }

    void Move(std::vector<Finished>& finished) override {
        StartWaiting(finished);
        if (transfers_.empty()) return;
        int running = 0;
        Lib().multi_perform(multi_, &running);

        std::vector<std::pair<Transfer*, CURLcode>> done;
        int left = 0;
        while (CURLMsg* msg = Lib().multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            void* owner = nullptr;
            Lib().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
            done.emplace_back(static_cast<Transfer*>(owner), msg->data.result);
        }
        std::vector<Transfer*> over;
        for (auto [t, code] : done)
            if (!Finish(*t, code, finished)) over.push_back(t);
        std::erase_if(transfers_, [&over](const std::unique_ptr<Transfer>& t) {
            return std::find(over.begin(), over.end(), t.get()) != over.end();
        });
    }

    // Requests that only this transport still holds have nobody to tell.
    void DropAbandoned() override {
        std::erase_if(waiting_, [](const std::unique_ptr<Transfer>& t) { return t->request.use_count() == 1; });
        std::erase_if(transfers_, [this](const std::unique_ptr<Transfer>& t) {
            if (t->request.use_count() > 1) return false;
            Lib().multi_remove_handle(multi_, t->easy);
            return true;
        });
    }

    std::size_t InFlight() const override { return waiting_.size() + transfers_.size(); }

    std::vector<std::shared_ptr<WebRequest>> StopAll() override {
        std::vector<std::shared_ptr<WebRequest>> stopped;
        for (auto& t : waiting_) stopped.push_back(t->request);
        for (auto& t : transfers_) {
            Lib().multi_remove_handle(multi_, t->easy);
            stopped.push_back(t->request);
        }
        waiting_.clear();
        transfers_.clear();
        return stopped;
    }

private:
    bool Start(Transfer& t) {
        t.easy = Lib().easy_init();
        return t.easy && Add(t);
    }

    bool Add(Transfer& t) { return Configure(t) && Lib().multi_add_handle(multi_, t.easy) == CURLM_OK; }

    // The requests that waited for the library, started once it is open.
    void StartWaiting(std::vector<Finished>& finished) {
        if (waiting_.empty() || !opening_->IsDone()) return;
        if (!opening_->Result()) {  // said once in the log by Curl()
            for (auto& t : waiting_) finished.push_back({t->request, "", "cannot start the request: no libcurl"});
            waiting_.clear();
            return;
        }
        if (!multi_) multi_ = Lib().multi_init();
        for (auto& t : waiting_) {
            if (multi_ && Start(*t)) transfers_.push_back(std::move(t));
            else finished.push_back({t->request, "", "cannot start the request"});
        }
        waiting_.clear();
    }

    // What a finished hop leads to; true when it goes on to a redirect target.
    bool Finish(Transfer& t, CURLcode code, std::vector<Finished>& finished) {
        Lib().multi_remove_handle(multi_, t.easy);
        if (code != CURLE_OK) return End(t, TransferError(t, code), finished);
        long status = 0;
        Lib().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200 && status < 300) {
            finished.push_back({t.request, std::move(t.body), ""});
            return false;
        }
        if (!IsRedirect(status)) return End(t, "HTTP " + std::to_string(status), finished);
        char* next = nullptr;
        Lib().easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &next);
        if (!next) return End(t, "a redirect without a target", finished);
        std::string target = next;
        if (t.redirects == kMaxRedirects)
            return End(t, "more than " + std::to_string(kMaxRedirects) + " redirects", finished);
        if (std::string why = CheckRedirect(t.url, target); !why.empty())
            return End(t, "refused the redirect to " + target + ": " + why, finished);
        t.url = target;
        ++t.redirects;
        if (!Add(t)) return End(t, "timed out while following redirects", finished);
        return true;
    }

    static bool End(Transfer& t, std::string why, std::vector<Finished>& finished) {
        finished.push_back({t.request, "", std::move(why)});
        return false;
    }

    std::shared_ptr<BackgroundJob<bool>> opening_;  // null until the first request
    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> waiting_;    // for the library
    std::vector<std::unique_ptr<Transfer>> transfers_;  // on the wire
};

}  // namespace

std::unique_ptr<Transport> MakeTransport() { return std::make_unique<CurlTransport>(); }

}  // namespace kel::web::detail

#endif
