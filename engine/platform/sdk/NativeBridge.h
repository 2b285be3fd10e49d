#pragma once
// The port to the native SDK: calling a static method of a native class by name
// with string arguments.
//
// Order of use: the app installs one implementation at start-up
// (Service<NativeBridge>::Install, engine/core/Services.h); game code reaches
// it through Service<NativeBridge>::Get(), finds a class once with FindClass
// and keeps the handle for every later call. Installing again destroys the
// bridge before, so nobody may still hold it. Every
// failure (no such class or method, the native code failing) is thrown as
// NativeError; nothing else escapes. The implementations sit beside this
// header: none/ (fails every call), jni/ (a real Java VM) and desktop/ (our
// stand-in for the maker's SDK); README.md says how to write the next one.
//
// This header is free of any platform header on purpose: game code includes it.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Services.h"

namespace kel {

// A found class. Opaque to callers; each implementation derives its own handle
// type from it, so handles of different implementations never share a layout.
struct NativeClass {
    virtual ~NativeClass() = default;

protected:
    NativeClass() = default;
};
using NativeClassHandle = std::shared_ptr<NativeClass>;

// what() is the error's full description: its kind, message and trace.
struct NativeError : std::runtime_error {
    explicit NativeError(const std::string& description) : std::runtime_error(description) {}
};

class NativeBridge {
public:
    virtual ~NativeBridge() = default;

    // Looks the class up by its qualified name ("com.example.Thing").
    virtual NativeClassHandle FindClass(const std::string& qualifiedName) = 0;
    // Calls a static method taking args.size() strings and returning nothing.
    virtual void CallStaticVoid(const NativeClassHandle& cls, const std::string& method,
                                const std::vector<std::string>& args) = 0;
    // Calls a static method taking args.size() strings and returning a string;
    // a null answer reads as "".
    virtual std::string CallStaticString(const NativeClassHandle& cls, const std::string& method,
                                         const std::vector<std::string>& args) = 0;
    // A bridge that passes calls on to another (a recorder of a run, a
    // replay's) names that one; the simulated SDK's helpers find it through it.
    virtual NativeBridge* Wrapped() { return nullptr; }
};

// The bridge that does the work: `bridge` itself, or the one it wraps, all the way down.
inline NativeBridge* Innermost(NativeBridge* bridge) {
    while (bridge && bridge->Wrapped()) bridge = bridge->Wrapped();
    return bridge;
}

}  // namespace kel
