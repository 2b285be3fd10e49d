#pragma once
// NativeBridge over JNI, against a real Java VM. Free of JNI headers itself.
//
// Where classes come from is the one thing that differs between a desktop and
// a phone, and it is chosen once, at construction:
//   - a desktop constructs it with class paths: a java.net.URLClassLoader over
//     them, in a VM of its own (libjvm);
//   - an app hands in its activity (ForActivity): the activity's own class
//     loader, which holds the app's dex classes (the SDK's, MessageBridge), in
//     the VM that runs the app. On Android ForThisApp takes the environment and
//     the activity from SDL; those few lines are all that is Android's own.
// Everything after that is the same code on both.
//
// Order of use:
//   1. Construct with the SDK's class path (or ForActivity). The first bridge of the process
//      starts the Java VM; later ones join the same VM (a process has one).
//      Each bridge loads classes through a class loader of its own over exactly
//      its class path (plus the engine's Java classes), so two bridges never
//      see each other's classes. It then binds MessageBridge.sendMessage, which
//      queues kel::SendMessage from any Java thread.
//   2. FindClass once ("com.plovex.sdk.AppPlugin"; the class is initialised)
//      and keep the handle: it holds a global reference, valid for the life of
//      the process, even after the bridge is gone.
//   3. Call static methods taking N strings: (String...)V or (String...)String.
// Any thread may call; one the VM does not know is attached on first use.
// Every Java exception is cleared and thrown as NativeError whose what() is the
// exception as Java prints it: class, message and stack trace.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdk/NativeBridge.h"

namespace kel {

class JniBridge final : public NativeBridge {
public:
    // Where this program finds the engine's own Java classes (MessageBridge):
    // $KELVORIN_ENGINE_CLASSPATH, else the folder "java-engine" beside the
    // running executable. The build puts that folder beside kelvorin, so a
    // copied or installed build folder carries its classes along.
    static std::string EngineClassPath();

    // sdkClassPath: the SDK's folders or jars, separated by ':' (may be empty).
    // engineClassPath: where org.kelvorin.engine.MessageBridge lives.
    // Throws NativeError when the VM cannot start or MessageBridge is missing.
    explicit JniBridge(const std::string& sdkClassPath,
                       const std::string& engineClassPath = EngineClassPath());
    // Classes from `activity`.getClassLoader(), in the VM behind `env`. env is
    // a JNIEnv* and activity a jobject (a local or global reference), opaque
    // here so this header stays free of JNI. Throws NativeError when the
    // environment has no VM, the activity no loader, or MessageBridge is missing.
    static std::unique_ptr<JniBridge> ForActivity(void* env, void* activity);
#if defined(__ANDROID__)
    // The running app's: SDL_AndroidGetJNIEnv and SDL_AndroidGetActivity.
    static std::unique_ptr<JniBridge> ForThisApp();
#endif
    ~JniBridge() override;
    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;

    NativeClassHandle FindClass(const std::string& qualifiedName) override;
    void CallStaticVoid(const NativeClassHandle& cls, const std::string& method,
                        const std::vector<std::string>& args) override;
    std::string CallStaticString(const NativeClassHandle& cls, const std::string& method,
                                 const std::vector<std::string>& args) override;

    // How many times FindClass was called on this bridge, found or not.
    int FindClassCount() const { return findClassCount_.load(); }

private:
    struct State;
    explicit JniBridge(std::unique_ptr<State> state);
    void BindMessageBridge();
    std::unique_ptr<State> state_;
    std::atomic<int> findClassCount_{0};
};

}  // namespace kel
