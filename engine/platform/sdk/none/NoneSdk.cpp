/*
 * Answers each look-up and call with a NativeError worded like the matching Java exception, so
 * callers meet a device without the SDK through their usual error path.
 */
#include "engine/platform/sdk/none/NoneSdk.h"

namespace kel {
namespace {
// [[noreturn]] lets CallStaticString end without a return statement.
[[noreturn]] void NoSuchMethod(const std::string& method) {
    throw NativeError("java.lang.NoSuchMethodError: " + method + " (no SDK on this device)");
}
}  // namespace

NativeClassHandle NoneSdk::FindClass(const std::string& qualifiedName) {
    throw NativeError("java.lang.ClassNotFoundException: " + qualifiedName);
}

void NoneSdk::CallStaticVoid(const NativeClassHandle&, const std::string& method, const std::vector<std::string>&) {
    NoSuchMethod(method);
}

std::string NoneSdk::CallStaticString(const NativeClassHandle&, const std::string& method,
                                      const std::vector<std::string>&) {
    NoSuchMethod(method);
}

}  // namespace kel
