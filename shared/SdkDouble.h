#pragma once
// The tests' one stand-in for the native SDK. It keeps every call exactly as the
// SDK receives it, and either answers by itself or passes each call on to a real
// bridge after noting it:
//
//   SdkDouble sdk;                     // answers string calls from `answers`
//   SdkDouble spy(std::move(bridge));  // notes, then the real bridge answers
//
// On its own it knows one class, the SDK's; `classMissing` takes it away and
// `failCall` makes every call throw once it is noted. `onCall` sees each call
// as it arrives, to look at the world at that moment.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/sdk/NativeBridge.h"
#include "engine/platform/sdk/SdkWire.h"

namespace gametest {

struct SdkCall {
    std::string method;             // kCallVoid or kCallString
    std::vector<std::string> args;  // as sent: the function name, then the two values
    std::string func, arg1, arg2;   // args spelled out, "" where one is missing
    bool asksString = false;        // AppCallIOSBackString rather than AppCallIOS

    SdkCall(std::string method_, std::vector<std::string> args_)
        : method(std::move(method_)), args(std::move(args_)) {
        func = args.size() > 0 ? args[0] : "";
        arg1 = args.size() > 1 ? args[1] : "";
        arg2 = args.size() > 2 ? args[2] : "";
        asksString = method == kel::sdkwire::kCallString;
    }
    bool operator==(const SdkCall& other) const { return method == other.method && args == other.args; }
};

// The calls SdkHelper makes, as the SDK sees them.
inline SdkCall Void(std::string f, std::string a1 = kel::sdkwire::kNoValue, std::string a2 = kel::sdkwire::kNoValue) {
    return {kel::sdkwire::kCallVoid, {std::move(f), std::move(a1), std::move(a2)}};
}
inline SdkCall Ask(std::string f, std::string a1 = kel::sdkwire::kNoValue, std::string a2 = kel::sdkwire::kNoValue) {
    return {kel::sdkwire::kCallString, {std::move(f), std::move(a1), std::move(a2)}};
}

class SdkDouble final : public kel::NativeBridge {
public:
    SdkDouble() = default;
    explicit SdkDouble(std::unique_ptr<kel::NativeBridge> inner) : inner_(std::move(inner)) {}

    std::vector<SdkCall> calls;
    std::map<std::string, std::string> answers;  // function name -> answer of a string call (on its own)
    int findClassCount = 0;
    bool classMissing = false;
    std::function<void()> failCall;
    std::function<void(const SdkCall&)> onCall;

    std::vector<SdkCall> CallsOf(const std::string& func) const {
        std::vector<SdkCall> out;
        for (const SdkCall& c : calls)
            if (c.func == func) out.push_back(c);
        return out;
    }
    int Count(const std::string& func) const { return static_cast<int>(CallsOf(func).size()); }
    std::vector<SdkCall> Take() { return std::exchange(calls, {}); }
    // The real bridge behind; only for a double made with one.
    kel::NativeBridge& Inner() { return *inner_; }

    kel::NativeClassHandle FindClass(const std::string& qualifiedName) override {
        ++findClassCount;
        if (inner_) {
            // A class the real bridge cannot find still gets a handle here, so
            // every call is noted before the real bridge fails it.
            try {
                return inner_->FindClass(qualifiedName);
            } catch (const kel::NativeError&) {
                return std::make_shared<Class>();
            }
        }
        if (classMissing || qualifiedName != kel::sdkwire::kPluginClass)
            throw kel::NativeError("java.lang.ClassNotFoundException: " + qualifiedName);
        return std::make_shared<Class>();
    }
    void CallStaticVoid(const kel::NativeClassHandle& cls, const std::string& method,
                        const std::vector<std::string>& args) override {
        Arrive(cls, method, args);
        if (inner_) inner_->CallStaticVoid(cls, method, args);
    }
    std::string CallStaticString(const kel::NativeClassHandle& cls, const std::string& method,
                                 const std::vector<std::string>& args) override {
        const std::string func = Arrive(cls, method, args).func;
        if (inner_) return inner_->CallStaticString(cls, method, args);
        auto it = answers.find(func);
        return it == answers.end() ? "" : it->second;
    }

private:
    struct Class final : kel::NativeClass {};

    // A copy: a call made from onCall grows the list, which may move it.
    SdkCall Arrive(const kel::NativeClassHandle& cls, const std::string& method,
                   const std::vector<std::string>& args) {
        if (!inner_ && !dynamic_cast<const Class*>(cls.get())) throw kel::NativeError("a handle this bridge never made");
        SdkCall call = calls.emplace_back(method, args);
        if (onCall) onCall(call);
        if (failCall) failCall();
        return call;
    }

    std::unique_ptr<kel::NativeBridge> inner_;
};

}  // namespace gametest
