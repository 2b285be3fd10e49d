/*
 * Keeps one process-wide Java VM pointer behind a mutex and hands each calling thread its JNI
 * environment. StartVm must succeed before CurrentEnv can; it adopts a VM already running in the
 * process or creates one. CurrentEnv attaches a thread on first need, and a thread-local object
 * detaches it at thread exit. Failures surface as NativeError, except in DeleteGlobalRef, which
 * swallows them.
 */
#include "engine/platform/jni/JavaVm.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>

#include "engine/platform/NativeBridge.h"
#include "engine/platform/jni/JavaErrors.h"

namespace kel::jni {
namespace {

std::mutex& VmMutex() {
    static std::mutex m;
    return m;
}
// Hold VmMutex while using the returned reference; RunningVm copies the pointer out so that JNI
// calls run without the lock.
JavaVM*& Vm() {
    static JavaVM* vm = nullptr;
    return vm;
}

// On Linux the main thread's id equals the process id.
bool IsMainThread() { return syscall(SYS_gettid) == getpid(); }

// Detaches the thread it belongs to when that thread ends. Never used on the
// main thread: its thread-locals die before the process's last JNI calls.
struct DetachAtThreadExit {
    JavaVM* vm = nullptr;
    ~DetachAtThreadExit() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local DetachAtThreadExit detachAtExit;

JavaVM* RunningVm() {
    std::lock_guard lock(VmMutex());
    return Vm();
}

JavaVM* AdoptedVm() {
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&vm, 1, &count) == JNI_OK && count > 0) return vm;
    return nullptr;
}

JavaVM* CreateVm(const std::string& classPath) {
    // Must outlive JNI_CreateJavaVM: the option holds a bare pointer into this string.
    std::string classPathOption = "-Djava.class.path=" + classPath;
    JavaVMOption options[] = {
        {const_cast<char*>(classPathOption.c_str()), nullptr},
        // The game owns SIGINT/SIGTERM/SIGQUIT; the VM keeps only what it needs.
        {const_cast<char*>("-Xrs"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = kJniVersion;
    args.nOptions = sizeof(options) / sizeof(options[0]);
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        throw NativeError("NativeError: the Java VM did not start (JNI error " + std::to_string(rc) + ")");
    }
    // Creating the VM also attaches the calling thread, so a worker needs its detach arranged here
    // as well.
    if (!IsMainThread()) detachAtExit.vm = vm;
    return vm;
}

}  // namespace

void StartVm(const std::string& classPath) {
    std::lock_guard lock(VmMutex());
    if (Vm()) return;
    JavaVM* vm = AdoptedVm();
    // An adopted VM keeps its own class path; classPath counts only for a new one. If CreateVm
    // throws, the pointer stays null and a later call tries again.
    Vm() = vm ? vm : CreateVm(classPath);
}

JNIEnv* CurrentEnv() {
    JavaVM* vm = RunningVm();
    if (!vm) throw NativeError("NativeError: the Java VM is not started");
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    // A thread that something else attached returns here, unmarked, so its detaching is left to
    // whoever attached it.
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) {
        throw NativeError("NativeError: no JNI environment (JNI error " + std::to_string(rc) + ")");
    }
    rc = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    if (rc != JNI_OK) {
        throw NativeError("NativeError: could not attach the thread to the Java VM (JNI error " +
                          std::to_string(rc) + ")");
    }
    if (!IsMainThread()) detachAtExit.vm = vm;
    return env;
}

LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
    // When this fails the constructor throws, so the destructor never runs and pops no frame that
    // was not pushed.
    if (env_->PushLocalFrame(capacity) == JNI_OK) return;
    ThrowIfJavaException(env_);
    throw NativeError("NativeError: no room for local references");
}

LocalFrame::~LocalFrame() { env_->PopLocalFrame(nullptr); }

void DeleteGlobalRef(jobject ref) noexcept {
    if (!ref) return;
    try {
        CurrentEnv()->DeleteGlobalRef(ref);
    } catch (const NativeError&) {
        // No VM to give it back to: the reference dies with the process.
    }
}

}  // namespace kel::jni
