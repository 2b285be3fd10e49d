#include "engine/web/WebTransfers.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "engine/web/CurlLibrary.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebRequest.h"

namespace kel {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMaxRedirects = 3;

// Every call below holds a handle libcurl made, so the library is open.
const web::detail::CurlApi& Curl() { return *web::detail::Curl(); }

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
        if (easy) Curl().easy_cleanup(easy);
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
    if (!t->mayReachHere && web::IsThisMachineAddress(address->addr)) {
        t->refusedAddress = web::HostOf(t->url);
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
    bool loopback = web::IsLoopbackHost(web::HostOf(t.url));
    t.mayReachHere = t.startedHere && loopback;
    CURL* e = t.easy;
    Curl().easy_setopt(e, CURLOPT_URL, t.url.c_str());
    // Plain http only to this machine, and redirects are followed here, one checked hop at a time.
    Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, loopback ? "http,https" : "https");
    Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    Curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (t.trusted) {  // in place of the system's bundle; curl keeps its own copy
        curl_blob blob{const_cast<char*>(t.trusted->data()), t.trusted->size(), CURL_BLOB_COPY};
        Curl().easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    // A request to this machine never goes through a proxy from the environment.
    Curl().easy_setopt(e, CURLOPT_PROXY, loopback ? "" : nullptr);
    Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A name lookup still running when the request is dropped or the engine
    // closes is left to end on its own thread instead of being waited for:
    // a resolver that never answers would hold the frame or the exit.
    Curl().easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(remaining, Milliseconds(t.connectTimeout)));
    Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, remaining);
    Curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.request->Cap()));
    Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, Receive);
    Curl().easy_setopt(e, CURLOPT_WRITEDATA, &t);
    Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    Curl().easy_setopt(e, CURLOPT_USERAGENT, "Kelvorin");
    Curl().easy_setopt(e, CURLOPT_PRIVATE, &t);
    Curl().easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    Curl().easy_setopt(e, CURLOPT_OPENSOCKETDATA, &t);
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
    std::string why = Curl().easy_strerror(code);
    if (t.errorText[0]) why += std::string(": ") + t.errorText;
    return why;
}

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

struct WebTransfers::State {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::vector<std::shared_ptr<WebRequest>> decoding;

    bool Add(Transfer& t) { return Configure(t) && Curl().multi_add_handle(multi, t.easy) == CURLM_OK; }

    // What a finished hop leads to; true when it goes on to a redirect target.
    bool Finish(Transfer& t, CURLcode code) {
        Curl().multi_remove_handle(multi, t.easy);
        if (code != CURLE_OK) {
            t.request->Fail(TransferError(t, code));
            return false;
        }
        long status = 0;
        Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200 && status < 300) {
            if (t.request->GetKind() == WebRequest::Kind::Picture) {
                t.request->DecodeLater(std::move(t.body));
                decoding.push_back(t.request);
            } else {
                t.request->Succeed(std::move(t.body));
            }
            return false;
        }
        if (!IsRedirect(status)) {
            t.request->Fail("HTTP " + std::to_string(status));
            return false;
        }
        return FollowRedirect(t);
    }

    bool FollowRedirect(Transfer& t) {
        char* next = nullptr;
        Curl().easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &next);
        if (!next) {
            t.request->Fail("a redirect without a target");
            return false;
        }
        std::string target = next;
        if (t.redirects == kMaxRedirects) {
            t.request->Fail("more than " + std::to_string(kMaxRedirects) + " redirects");
            return false;
        }
        if (std::string why = web::CheckRedirect(t.url, target); !why.empty()) {
            t.request->Fail("refused the redirect to " + target + ": " + why);
            return false;
        }
        t.url = target;
        ++t.redirects;
        if (!Add(t)) {
            t.request->Fail("timed out while following redirects");
            return false;
        }
        return true;
    }

    // Requests that only this system still holds have nobody to tell.
    void DropAbandoned() {
        std::erase_if(transfers, [this](const std::unique_ptr<Transfer>& t) {
            if (t->request.use_count() > 1) return false;
            Curl().multi_remove_handle(multi, t->easy);
            return true;
        });
    }
};

WebTransfers::WebTransfers() : state_(std::make_unique<State>()) {
    if (const web::detail::CurlApi* curl = web::detail::Curl()) state_->multi = curl->multi_init();
}

WebTransfers::~WebTransfers() {
    for (auto& t : state_->transfers) {
        Curl().multi_remove_handle(state_->multi, t->easy);
        t->request->Fail("stopped: the engine closed");
    }
    state_->transfers.clear();
    for (auto& r : state_->decoding) r->Fail("stopped: the engine closed");
    if (state_->multi) Curl().multi_cleanup(state_->multi);
}

bool WebTransfers::OpenLibrary() { return web::detail::Curl() != nullptr; }

std::shared_ptr<BackgroundJob<bool>> WebTransfers::OpenLibraryMeanwhile() {
    static std::mutex mutex;
    static std::shared_ptr<BackgroundJob<bool>> job;
    std::lock_guard lock(mutex);
    if (!job) job = BackgroundJob<bool>::Start([] { return OpenLibrary(); });
    return job;
}

WebTransfers* WebTransfers::OfCurrentEngine() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    if (auto* transfers = engine->GetSystem<WebTransfers>()) return transfers;
    return engine->AddSystem(std::make_unique<WebTransfers>());
}

void WebTransfers::Begin(std::shared_ptr<WebRequest> request) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->url = t->request->Url();
    t->startedHere = web::IsLoopbackHost(web::HostOf(t->url));
    WebTimeouts timeouts = WebRequest::Timeouts();
    t->deadline = Clock::now() + timeouts.total;
    t->connectTimeout = timeouts.connect;
    t->trusted = WebRequest::TrustedCertificates();
    t->easy = state_->multi ? Curl().easy_init() : nullptr;
    if (!t->easy || !state_->Add(*t)) {
        t->request->Fail("cannot start the request");
        return;
    }
    state_->transfers.push_back(std::move(t));
}

void WebTransfers::WaitForDecode(std::shared_ptr<WebRequest> request) {
    state_->decoding.push_back(std::move(request));
}

void WebTransfers::FrameEnd() {
    std::erase_if(state_->decoding, [](const std::shared_ptr<WebRequest>& r) { return r->FinishDecoding(); });
    state_->DropAbandoned();
    if (state_->transfers.empty()) return;
    int running = 0;
    Curl().multi_perform(state_->multi, &running);

    std::vector<std::pair<Transfer*, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* msg = Curl().multi_info_read(state_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
        finished.emplace_back(static_cast<Transfer*>(owner), msg->data.result);
    }
    std::vector<Transfer*> over;
    for (auto [t, code] : finished)
        if (!state_->Finish(*t, code)) over.push_back(t);
    std::erase_if(state_->transfers, [&over](const std::unique_ptr<Transfer>& t) {
        return std::find(over.begin(), over.end(), t.get()) != over.end();
    });
}

std::size_t WebTransfers::InFlight() const { return state_->transfers.size() + state_->decoding.size(); }

}  // namespace kel
