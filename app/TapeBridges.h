#pragma once
// The SDK as a recorded run and its replay see it.
//
// RecordingBridge passes every call to the run's own SDK and tells the
// recorder each answer to a question (ad readiness), so the replay can give
// the same ones. ReplayBridge answers questions from the recording instead of
// asking any SDK; its calls go to a stand-in of the recorded SDK's kind (the
// desktop one, whose views then run as they ran, or none, whose calls fail as
// they failed; after the jni SDK, one that takes every call), so the log
// writes what it wrote. What the SDK sends back (video results) is the
// replay's own affair: RunReplayer hands the recorded messages over and
// drops the stand-in's.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/sdk/NativeBridge.h"

class RecordingBridge final : public kel::NativeBridge {
public:
    using Heard = std::function<void(const std::string& answer, bool failed)>;
    RecordingBridge(std::unique_ptr<kel::NativeBridge> inner, Heard heard)
        : inner_(std::move(inner)), heard_(std::move(heard)) {}

    kel::NativeClassHandle FindClass(const std::string& qualifiedName) override;
    void CallStaticVoid(const kel::NativeClassHandle& cls, const std::string& method,
                        const std::vector<std::string>& args) override;
    std::string CallStaticString(const kel::NativeClassHandle& cls, const std::string& method,
                                 const std::vector<std::string>& args) override;
    kel::NativeBridge* Wrapped() override { return inner_.get(); }

private:
    std::unique_ptr<kel::NativeBridge> inner_;
    Heard heard_;
};

class ReplayBridge final : public kel::NativeBridge {
public:
    // The recorded answer to the question asked now; nullopt when the
    // recording has none here (the replay has left it).
    struct Answer {
        std::string text;
        bool failed = false;
    };
    using Next = std::function<std::optional<Answer>()>;
    // A stand-in of the kind the recording names (desktop, jni or none).
    static std::unique_ptr<kel::NativeBridge> StandIn(const std::string& sdk, bool adsFill);

    ReplayBridge(std::unique_ptr<kel::NativeBridge> standIn, Next next)
        : standIn_(std::move(standIn)), next_(std::move(next)) {}

    kel::NativeClassHandle FindClass(const std::string& qualifiedName) override;
    void CallStaticVoid(const kel::NativeClassHandle& cls, const std::string& method,
                        const std::vector<std::string>& args) override;
    std::string CallStaticString(const kel::NativeClassHandle& cls, const std::string& method,
                                 const std::vector<std::string>& args) override;
    kel::NativeBridge* Wrapped() override { return standIn_.get(); }

private:
    std::unique_ptr<kel::NativeBridge> standIn_;
    Next next_;
};
