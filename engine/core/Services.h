#pragma once
// Process-wide services: one object of each kind for the whole process, put in
// place at start-up and reached from anywhere. Every one follows one pattern:
//
//   kel::Service<PrefStore>::Install(PrefStore::Open(dir));  // replaces (and destroys) the one before
//   PrefStore* prefs = kel::Service<PrefStore>::Get();        // null while none is installed
//   kel::Service<NativeBridge>::ForTests sdk(std::make_unique<SdkDouble>());
//                                      // installed for the guard's life, then the one before is back
//
// The services, where each is declared, and who installs it:
//
//   type          header                              what it is                      installed by
//   NativeBridge  engine/platform/sdk/NativeBridge.h  the maker's SDK (none, JNI,     app/Services.cpp (--sdk)
//                                                     desktop stand-in)
//   PrefStore     engine/platform/PrefStore.h         the player's saved values       app/Services.cpp (data folder);
//                                                     (kel::Prefs reads it)           in memory on first use otherwise
//   AudioBackend  engine/audio/AudioBackend.h         where sounds go                 the windowed runner (SDL audio);
//                                                                                     none: silence
//   Clock         engine/platform/Device.h            what Device::Now() reads        tests; none: the system clock
//   UrlOpener     engine/platform/Device.h            how Device::OpenURL opens       tests; none: SDL_OpenURL
//   PushAddress   src/push/XPush.h                    the push server's address       XPush::SetServerBase (--push-base)
//
// Settings that are values, not services, keep their own setters: the data
// folder (DataFolder::Set), the language (Device::OverrideLanguage) and the
// screen size (engine/core/Screen.h).
//
// Install and Get may be called from any thread; a service's own calls are as
// thread-safe as the service says. Install destroys the one before: keep no
// pointer from Get() across it.
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace kel {

template <class T>
class Service {
public:
    // Installs `service` (nullptr: none) and returns it.
    static T* Install(std::unique_ptr<T> service) {
        T* now = service.get();
        Swap(std::move(service));  // the one before is destroyed here, outside the lock
        return now;
    }
    // No lock: a preference read or a sound played asks for its service each time.
    static T* Get() { return Current().load(std::memory_order_acquire); }
    // The installed one, or the one `make()` gives, installed first; make runs
    // at most once however many threads ask at the same time.
    template <class Make>
    static T& GetOrInstall(Make make) {
        if (T* now = Get()) return *now;
        std::lock_guard lock(Mutex());
        if (!Slot()) Publish(make());
        return *Slot();
    }

    // Installs a service for the life of the guard, then puts back the one
    // that was there before.
    class ForTests {
    public:
        explicit ForTests(std::unique_ptr<T> service) : service_(service.get()), previous_(Swap(std::move(service))) {}
        ~ForTests() { Swap(std::move(previous_)); }
        ForTests(const ForTests&) = delete;
        ForTests& operator=(const ForTests&) = delete;

        T* get() const { return service_; }
        T* operator->() const { return service_; }
        T& operator*() const { return *service_; }

    private:
        T* service_;
        std::unique_ptr<T> previous_;
    };

private:
    static std::unique_ptr<T> Swap(std::unique_ptr<T> service) {
        std::lock_guard lock(Mutex());
        std::unique_ptr<T> before = std::move(Slot());
        Publish(std::move(service));
        return before;
    }
    static void Publish(std::unique_ptr<T> service) {  // under the lock
        Slot() = std::move(service);
        Current().store(Slot().get(), std::memory_order_release);
    }
    // What Get reads: the slot's pointer, kept beside it.
    static std::atomic<T*>& Current() {
        static std::atomic<T*> current{nullptr};
        return current;
    }
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
};

}  // namespace kel
