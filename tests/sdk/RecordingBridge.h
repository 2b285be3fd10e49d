/*
 * Takes the place of the native SDK in tests, keeping the calls it receives and giving answers set
 * beforehand. FindClass hands out a handle of a private type, and each static call passes through
 * Record, which checks the handle, stores the call and then lets failCall throw. Tests compare the
 * stored calls with ones built by Void and Ask. A question without an entry in the table gets an
 * empty string.
 */
#pragma once
// A NativeBridge that records every call exactly as the SDK would receive it
// and answers AppCallIOSBackString from a table.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/NativeBridge.h"

namespace sdktest {

struct NativeCall {
    std::string method;
    std::vector<std::string> args;
    bool operator==(const NativeCall&) const = default;
};

// Arguments left out become "strNull", so an expected call matches only if the game sends that
// word too.
inline NativeCall Void(std::string f, std::string a1 = "strNull", std::string a2 = "strNull") {
    return {"AppCallIOS", {std::move(f), std::move(a1), std::move(a2)}};
}
inline NativeCall Ask(std::string f, std::string a1 = "strNull", std::string a2 = "strNull") {
    return {"AppCallIOSBackString", {std::move(f), std::move(a1), std::move(a2)}};
}

class RecordingBridge final : public kel::NativeBridge {
public:
    std::vector<NativeCall> calls;
    std::map<std::string, std::string> answers;  // function name -> AppCallIOSBackString answer
    int findClassCount = 0;
    bool classMissing = false;
    // When set, every call throws it (after being recorded).
    std::function<void()> failCall;

    kel::NativeClassHandle FindClass(const std::string& qualifiedName) override {
        ++findClassCount;
        if (classMissing || qualifiedName != "com.plovex.sdk.AppPlugin")
            throw kel::NativeError("java.lang.ClassNotFoundException: " + qualifiedName);
        return std::make_shared<Class>();
    }
    void CallStaticVoid(const kel::NativeClassHandle& cls, const std::string& method,
                        const std::vector<std::string>& args) override {
        Record(cls, method, args);
    }
    std::string CallStaticString(const kel::NativeClassHandle& cls, const std::string& method,
                                 const std::vector<std::string>& args) override {
        Record(cls, method, args);
        auto it = answers.find(args.empty() ? "" : args[0]);
        return it == answers.end() ? "" : it->second;
    }

    // Hands over the calls and leaves the list empty, so the next check sees only what came after.
    std::vector<NativeCall> Take() { return std::exchange(calls, {}); }

private:
    struct Class final : kel::NativeClass {};

    void Record(const kel::NativeClassHandle& cls, const std::string& method, const std::vector<std::string>& args) {
        // A null handle is refused here as well, because the cast then gives null. A refused call
        // is not recorded.
        if (!dynamic_cast<const Class*>(cls.get())) throw kel::NativeError("a handle this bridge never made");
        calls.push_back({method, args});
        if (failCall) failCall();
    }
};

}  // namespace sdktest
