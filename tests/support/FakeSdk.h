#pragma once
// A stand-in for the native SDK: keeps every call as the SDK would receive it
// (function name and the two packed arguments), answers the string-returning
// calls from a table, and lets a test look at the world at the moment a call
// arrives (onCall), to check what was stored before it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/NativeBridge.h"

namespace gametest {

struct SdkCall {
    std::string func, arg1, arg2;
    bool asksString = false;  // AppCallIOSBackString rather than AppCallIOS
};

class FakeSdk final : public kel::NativeBridge {
public:
    std::vector<SdkCall> calls;
    std::map<std::string, std::string> answers;  // func -> answer of a string-returning call
    std::function<void(const SdkCall&)> onCall;

    std::vector<SdkCall> CallsOf(const std::string& func) const {
        std::vector<SdkCall> out;
        for (const SdkCall& c : calls)
            if (c.func == func) out.push_back(c);
        return out;
    }

    kel::NativeClassHandle FindClass(const std::string&) override { return std::make_shared<Plugin>(); }
    void CallStaticVoid(const kel::NativeClassHandle&, const std::string&, const std::vector<std::string>& args) override {
        Arrive(args, false);
    }
    std::string CallStaticString(const kel::NativeClassHandle&, const std::string&,
                                 const std::vector<std::string>& args) override {
        auto it = answers.find(Arrive(args, true).func);
        return it == answers.end() ? "" : it->second;
    }

private:
    struct Plugin final : kel::NativeClass {};

    const SdkCall& Arrive(const std::vector<std::string>& args, bool asksString) {
        calls.push_back({args.size() > 0 ? args[0] : "", args.size() > 1 ? args[1] : "", args.size() > 2 ? args[2] : "",
                         asksString});
        if (onCall) onCall(calls.back());
        return calls.back();
    }
};

}  // namespace gametest
