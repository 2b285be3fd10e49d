#pragma once
// A NativeBridge for a device without the SDK: every look-up fails as the Java
// side reports a missing class, and no call can ever reach a method.
#include "engine/platform/sdk/NativeBridge.h"

namespace kel {

class NoneSdk final : public NativeBridge {
public:
    // Throws NativeError("java.lang.ClassNotFoundException: <qualifiedName>").
    NativeClassHandle FindClass(const std::string& qualifiedName) override;
    // No class was ever found through this bridge, so every call throws NativeError.
    void CallStaticVoid(const NativeClassHandle& cls, const std::string& method,
                        const std::vector<std::string>& args) override;
    std::string CallStaticString(const NativeClassHandle& cls, const std::string& method,
                                 const std::vector<std::string>& args) override;
};

}  // namespace kel
