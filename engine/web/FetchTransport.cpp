// The wire of the browser build: the page's fetch, under the desktop's rules
// where the browser lets them be kept. What differs, because the browser
// decides it and tells the page nothing more:
// - redirects are followed by the browser (up to its own limit); the address
//   they end at is checked as a redirect target once the answer is in, so a
//   refused one fails the request, but the hops between are not seen;
// - one time limit, the whole request's: fetch has no connect timeout;
// - another origin that does not allow this page (CORS), a network that is
//   down and a refused connection look the same to the page: one line says so;
// - no cookies, nothing cached, no referrer.
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/web/Transport.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebRequest.h"

// The page keeps each fetch under its id until the frame end that reads it.
// kel_fetch_poll: 0 running, 1 answered (2xx), 2 failed (the text says why),
// 3 refused by the browser. Texts and bodies cross as bytes: 0 the body,
// 1 the error, 2 the address the answer came from.
// clang-format off
EM_JS(void, kel_fetch_start, (int id, const char* url, double cap, double timeoutMs), {
  var fetches = Module['kelvorinFetches'] = Module['kelvorinFetches'] || {};
  var state = { poll: 0, parts: [new Uint8Array(0), String(), String()], controller: new AbortController(), timedOut: false };
  fetches[id] = state;
  var address = UTF8ToString(url);
  var timer = setTimeout(function () { state.timedOut = true; state.controller.abort(); }, timeoutMs);
  function end(poll, error) {
    if (state.poll) return;
    clearTimeout(timer);
    state.parts[1] = error || String();
    state.poll = poll;
    if (poll !== 1) state.controller.abort();
  }
  fetch(address, { credentials: 'omit', cache: 'no-store', redirect: 'follow', referrerPolicy: 'no-referrer',
                   signal: state.controller.signal })
    .then(function (response) {
      state.answered = true;
      state.parts[2] = response.url || address;
      if (response.status >= 300 && response.status < 400) return end(2, 'a redirect without a target');
      if (!response.ok) return end(2, 'HTTP ' + response.status);
      var chunks = [], size = 0;
      if (!response.body) return end(1);
      var reader = response.body.getReader();
      function more() {
        return reader.read().then(function (part) {
          if (part.done) {
            var body = new Uint8Array(size), at = 0;
            chunks.forEach(function (chunk) { body.set(chunk, at); at += chunk.length; });
            state.parts[0] = body;
            return end(1);
          }
          size += part.value.length;
          if (size > cap) return end(2, 'the answer is larger than ' + cap + ' bytes');
          chunks.push(part.value);
          return more();
        });
      }
      return more();
    })
    .catch(function (error) {
      if (state.timedOut) end(2, 'Timeout was reached: no whole answer within ' + timeoutMs + ' ms');
      else if (error && error.name === 'AbortError') end(2, 'stopped');
      else if (state.answered) end(2, 'the answer was cut off (' + error + ')');
      else end(3);
    });
});
EM_JS(int, kel_fetch_poll, (int id), { return Module['kelvorinFetches'][id].poll; });
EM_JS(int, kel_fetch_size, (int id, int which), {
  var state = Module['kelvorinFetches'][id];
  if (typeof state.parts[which] === 'string') state.parts[which] = new TextEncoder().encode(state.parts[which]);
  return state.parts[which].length;
});
EM_JS(void, kel_fetch_copy, (int id, int which, char* to), {
  HEAPU8.set(Module['kelvorinFetches'][id].parts[which], to);
});
EM_JS(void, kel_fetch_forget, (int id), {
  var fetches = Module['kelvorinFetches'];
  if (fetches[id] && !fetches[id].poll) fetches[id].controller.abort();
  delete fetches[id];
});
// clang-format on

namespace kel::web::detail {
namespace {

std::string Part(int id, int which) {
    std::string bytes(static_cast<std::size_t>(kel_fetch_size(id, which)), '\0');
    if (!bytes.empty()) kel_fetch_copy(id, which, bytes.data());
    return bytes;
}

// The page is told nothing more than that the fetch failed.
std::string RefusedByTheBrowser(const std::string& url) {
    return "the browser refused the request: " + HostOf(url) +
           " is another origin that does not allow this page (CORS), or it cannot be reached";
}

// What the desktop refuses at the connection, refused here by the name: an
// address of this machine written another way, which the browser would
// connect to. "" when a request that started at `from` may reach `host`.
std::string ReachRefusal(const std::string& from, const std::string& host) {
    if (IsLoopbackHost(HostOf(from)) || !NamesThisMachine(host)) return "";
    return "refused to connect: " + host + " is this machine, and the request did not start here";
}

struct Fetch {
    int id;
    std::shared_ptr<WebRequest> request;
};

class FetchTransport final : public Transport {
public:
    ~FetchTransport() override { StopAll(); }

    std::string Begin(std::shared_ptr<WebRequest> request) override {
        if (std::string why = ReachRefusal(request->Url(), HostOf(request->Url())); !why.empty()) return why;
        int id = nextId++;
        double timeout = static_cast<double>(WebRequest::Timeouts().total.count());
        kel_fetch_start(id, request->Url().c_str(), static_cast<double>(request->Cap()), timeout);
        fetches_.push_back({id, std::move(request)});
        return "";
    }

    void Move(std::vector<Finished>& finished) override {
        std::erase_if(fetches_, [&finished](Fetch& f) {
            int poll = kel_fetch_poll(f.id);
            if (poll == 0) return false;
            Finished done{f.request, "", ""};
            if (poll == 1) {
                std::string landed = Part(f.id, 2);
                std::string why;
                if (landed != f.request->Url()) {
                    why = CheckRedirect(f.request->Url(), landed);
                    if (why.empty()) why = ReachRefusal(f.request->Url(), HostOf(landed));
                }
                if (!why.empty()) done.error = "refused the redirect to " + landed + ": " + why;
                else done.body = Part(f.id, 0);
            } else if (poll == 2) {
                done.error = Part(f.id, 1);
            } else {
                done.error = RefusedByTheBrowser(f.request->Url());
            }
            kel_fetch_forget(f.id);
            finished.push_back(std::move(done));
            return true;
        });
    }

    void DropAbandoned() override {
        std::erase_if(fetches_, [](const Fetch& f) {
            if (f.request.use_count() > 1) return false;
            kel_fetch_forget(f.id);
            return true;
        });
    }

    std::size_t InFlight() const override { return fetches_.size(); }

    std::vector<std::shared_ptr<WebRequest>> StopAll() override {
        std::vector<std::shared_ptr<WebRequest>> stopped;
        for (Fetch& f : fetches_) {
            kel_fetch_forget(f.id);
            stopped.push_back(std::move(f.request));
        }
        fetches_.clear();
        return stopped;
    }

private:
    static inline int nextId = 1;  // the page's table is one for every engine
    std::vector<Fetch> fetches_;
};

}  // namespace

std::unique_ptr<Transport> MakeTransport() { return std::make_unique<FetchTransport>(); }

}  // namespace kel::web::detail

#endif
