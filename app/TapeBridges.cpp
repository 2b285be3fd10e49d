/*
 * Both bridges own another bridge and forward class lookups and void calls to it unchanged; they
 * differ in the calls that return a string. When recording, the real call runs first and its text
 * or failure then goes to heard_. In a replay next_ supplies the outcome and the owned bridge is
 * not asked. Since next_ is told neither class nor method, only the order of the questions ties an
 * answer to its call.
 */
#include "app/TapeBridges.h"

#include "engine/platform/sdk/desktop/DesktopSdk.h"
#include "engine/platform/sdk/none/NoneSdk.h"

namespace {

// After a jni recording: the device's SDK took every call.
class TakesEverything final : public kel::NativeBridge {
    // Carries nothing, as the calls below never look at their handle.
    struct Class : kel::NativeClass {};

public:
    kel::NativeClassHandle FindClass(const std::string&) override { return std::make_shared<Class>(); }
    void CallStaticVoid(const kel::NativeClassHandle&, const std::string&, const std::vector<std::string>&) override {}
    std::string CallStaticString(const kel::NativeClassHandle&, const std::string&,
                                 const std::vector<std::string>&) override {
        return "";
    }
};

}  // namespace

kel::NativeClassHandle RecordingBridge::FindClass(const std::string& qualifiedName) {
    return inner_->FindClass(qualifiedName);
}

void RecordingBridge::CallStaticVoid(const kel::NativeClassHandle& cls, const std::string& method,
                                     const std::vector<std::string>& args) {
    inner_->CallStaticVoid(cls, method, args);
}

std::string RecordingBridge::CallStaticString(const kel::NativeClassHandle& cls, const std::string& method,
                                              const std::vector<std::string>& args) {
    std::string answer;
    try {
        answer = inner_->CallStaticString(cls, method, args);
    } catch (const std::exception& e) {
        // Only the message is kept, while the rethrow gives the caller the original exception.
        heard_(e.what(), true);
        throw;
    }
    // Outside the try, so a throw from heard_ is not reported as a second, failed answer.
    heard_(answer, false);
    return answer;
}

std::unique_ptr<kel::NativeBridge> ReplayBridge::StandIn(const std::string& sdk, bool adsFill) {
    if (sdk == "desktop") return std::make_unique<kel::DesktopSdk>(kel::DesktopSdk::Settings{adsFill});
    if (sdk == "none") return std::make_unique<kel::NoneSdk>();
    // Any other name ends here, "jni" included; adsFill matters to the desktop kind alone.
    return std::make_unique<TakesEverything>();
}

kel::NativeClassHandle ReplayBridge::FindClass(const std::string& qualifiedName) {
    return standIn_->FindClass(qualifiedName);
}

void ReplayBridge::CallStaticVoid(const kel::NativeClassHandle& cls, const std::string& method,
                                  const std::vector<std::string>& args) {
    standIn_->CallStaticVoid(cls, method, args);
}

std::string ReplayBridge::CallStaticString(const kel::NativeClassHandle&, const std::string&,
                                           const std::vector<std::string>&) {
    std::optional<Answer> answer = next_();
    if (!answer) return "";  // the replayer has said where the replay left its recording
    // A failure recorded as {"x", true} becomes NativeError("x"), whatever type was first thrown.
    if (answer->failed) throw kel::NativeError(answer->text);
    return answer->text;
}
