#pragma once
// The process-wide Java VM, shared by every JniBridge.
//
// A process can host one VM and can never create a second, so the first StartVm
// creates it (or adopts one already running in the process, as on Android) and
// it lives until the process ends. Any thread may then use JNI: CurrentEnv
// attaches it on first use, and a thread attached that way detaches when it
// ends. The process's main thread stays attached for the process's life.
#include <jni.h>

#include <string>

namespace kel::jni {

inline constexpr jint kJniVersion = JNI_VERSION_1_6;

// Starts the VM with this system class path unless one runs already (the class
// path is then left as it is). Throws NativeError when the VM cannot start.
void StartVm(const std::string& classPath);
// Uses `vm`, the one that runs the caller (an Android app's), unless one is in
// use already.
void UseVm(JavaVM* vm);

// The calling thread's JNI environment, attaching the thread when needed.
// Throws NativeError before StartVm or when attaching fails.
JNIEnv* CurrentEnv();

// Local references made inside its scope are released when it ends. A thread
// that never returns to Java (the frame loop) would otherwise keep every one.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity);  // throws NativeError
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

// Drops a global reference from whichever thread ends its owner's life.
void DeleteGlobalRef(jobject ref) noexcept;

}  // namespace kel::jni
