/*
 * Stands in for getaddrinfo and blocks the lookup of one host name while a test looks on. A
 * matching call goes to Hold, which counts itself in, sleeps on a condition variable and returns a
 * lookup error; other names pass to the next getaddrinfo in line. HeldLookups objects have no
 * state of their own: they read and set one shared record under its mutex, so only one should
 * exist at a time.
 */
#include "tests/push/HeldLookups.h"

#include <dlfcn.h>
#include <netdb.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace pushtest {
namespace {

struct Held {
    std::mutex mutex;
    std::condition_variable changed;
    int holding = 0;       // lookups inside the wait now
    bool letGo = false;
    bool ranOut = false;  // a lookup gave up on its own after kHeldLookupLimit
};

Held& State() {
    static Held held;
    return held;
}

using LookUp = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

LookUp TheLibrarys() {
    // RTLD_NEXT skips this program's own definition; calling getaddrinfo by name here would come
    // straight back.
    static const LookUp real = reinterpret_cast<LookUp>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real;
}

int Hold() {
    Held& h = State();
    std::unique_lock lock(h.mutex);
    ++h.holding;
    h.changed.notify_all();
    if (!h.changed.wait_for(lock, kHeldLookupLimit, [&] { return h.letGo; })) h.ranOut = true;
    --h.holding;
    h.changed.notify_all();
    return EAI_AGAIN;
}

}  // namespace

HeldLookups::HeldLookups() {
    Held& h = State();
    std::lock_guard lock(h.mutex);
    h.letGo = false;
    h.ranOut = false;
}

HeldLookups::~HeldLookups() {
    Held& h = State();
    std::unique_lock lock(h.mutex);
    h.letGo = true;
    h.changed.notify_all();
    // Waiting for zero matters because the next HeldLookups clears letGo, and a sleeper that had
    // not yet left would then go on waiting.
    h.changed.wait(lock, [&] { return h.holding == 0; });
}

bool HeldLookups::WaitUntilHeld(std::chrono::milliseconds patience) const {
    Held& h = State();
    std::unique_lock lock(h.mutex);
    return h.changed.wait_for(lock, patience, [&] { return h.holding > 0; });
}

bool HeldLookups::StillHeld() const {
    Held& h = State();
    std::lock_guard lock(h.mutex);
    return h.holding > 0 && !h.letGo && !h.ranOut;
}

}  // namespace pushtest

extern "C" int getaddrinfo(const char* __restrict name, const char* __restrict service,
                           const addrinfo* __restrict hints, addrinfo** __restrict found) {
    if (name && std::strcmp(name, pushtest::kHeldHost) == 0) return pushtest::Hold();
    return pushtest::TheLibrarys()(name, service, hints, found);
}
