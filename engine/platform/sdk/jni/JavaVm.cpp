/*
 * Keeps the process's one JavaVM pointer behind a mutex and gives each calling thread its JNI
 * environment. StartVm fills the pointer with a running VM or a new one, UseVm with the caller's;
 * the first to do so wins, and one of them must come before CurrentEnv. CurrentEnv attaches a
 * detached thread and marks it, unless it is the main thread, to detach when it ends. The VM's
 * entry points are looked up at run time, and only StartVm needs them.
 */
#include "engine/platform/sdk/jni/JavaVm.h"

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "engine/platform/sdk/NativeBridge.h"
#include "engine/platform/sdk/jni/JavaErrors.h"

namespace kel::jni {
namespace {

std::mutex& VmMutex() {
    static std::mutex m;
    return m;
}
// Takes no lock itself: callers hold VmMutex while they read or assign through the reference.
JavaVM*& Vm() {
    static JavaVM* vm = nullptr;
    return vm;
}

// On Linux the main thread's id equals the process id.
bool IsMainThread() { return syscall(SYS_gettid) == getpid(); }

// Detaches the thread it belongs to when that thread ends. Never used on the
// main thread: its thread-locals die before the process's last JNI calls.
struct DetachAtThreadExit {
    // Stays null on a thread the VM already knew, so that thread is not detached behind its
    // owner's back.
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

#ifndef KEL_JVM_LIBRARY
#define KEL_JVM_LIBRARY "libjvm.so"
#endif

// The VM's two entry points: from the process if a VM library is already in
// it (a Java host, a phone's runtime), else from libjvm, opened on first use.
struct VmLibrary {
    using GetCreated = jint (*)(JavaVM**, jsize, jsize*);
    using Create = jint (*)(JavaVM**, void**, void*);
    GetCreated getCreated = nullptr;
    Create create = nullptr;
    std::string error;
};

// Runs once, even with several threads. A failure is stored rather than thrown, because a throw
// would leave the static unset and repeat the loading at the next call.
const VmLibrary& Library() {
    static const VmLibrary library = [] {
        VmLibrary l;
        l.getCreated = reinterpret_cast<VmLibrary::GetCreated>(dlsym(RTLD_DEFAULT, "JNI_GetCreatedJavaVMs"));
        l.create = reinterpret_cast<VmLibrary::Create>(dlsym(RTLD_DEFAULT, "JNI_CreateJavaVM"));
        if (l.getCreated && l.create) return l;
        void* handle = dlopen(KEL_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
        if (!handle) handle = dlopen("libjvm.so", RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            // dlerror describes the latest failure, so this is about the second attempt.
            const char* why = dlerror();
            l.error = std::string("the Java VM library could not be loaded: ") + (why ? why : KEL_JVM_LIBRARY);
            return l;
        }
        l.getCreated = reinterpret_cast<VmLibrary::GetCreated>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
        l.create = reinterpret_cast<VmLibrary::Create>(dlsym(handle, "JNI_CreateJavaVM"));
        if (!l.getCreated || !l.create) l.error = "the Java VM library lacks the JNI entry points";
        return l;
    }();
    return library;
}

const VmLibrary& LoadedLibrary() {
    const VmLibrary& library = Library();
    if (!library.error.empty()) throw NativeError("NativeError: " + library.error);
    return library;
}

// Asks for one VM at most. The calling thread is not attached here; CurrentEnv does that later.
JavaVM* AdoptedVm() {
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (LoadedLibrary().getCreated(&vm, 1, &count) == JNI_OK && count > 0) return vm;
    return nullptr;
}

JavaVM* CreateVm(const std::string& classPath) {
    // The options point into this string, so it must live until the create call returns.
    std::string classPathOption = "-Djava.class.path=" + classPath;
    JavaVMOption options[] = {
        {const_cast<char*>(classPathOption.c_str()), nullptr},
        // The game owns SIGINT/SIGTERM/SIGQUIT; the VM keeps only what it needs.
        {const_cast<char*>("-Xrs"), nullptr},
        // No hsperfdata_<user> file in /tmp for monitoring tools the game never uses.
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = kJniVersion;
    args.nOptions = sizeof(options) / sizeof(options[0]);
    args.options = options;
    // An option the VM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint rc = LoadedLibrary().create(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        throw NativeError("NativeError: the Java VM did not start (JNI error " + std::to_string(rc) + ")");
    }
    // Creating the VM attaches this thread, so CurrentEnv will find it attached and never mark it;
    // it has to be marked here.
    if (!IsMainThread()) detachAtExit.vm = vm;
    return vm;
}

}  // namespace

// The lock is held through the creation so that two threads cannot both create a VM. The mutex is
// not recursive: nothing called from here may use CurrentEnv or UseVm.
void StartVm(const std::string& classPath) {
    std::lock_guard lock(VmMutex());
    if (Vm()) return;
    JavaVM* vm = AdoptedVm();
    Vm() = vm ? vm : CreateVm(classPath);
}

void UseVm(JavaVM* vm) {
    std::lock_guard lock(VmMutex());
    if (!Vm()) Vm() = vm;
}

JNIEnv* CurrentEnv() {
    JavaVM* vm = RunningVm();
    if (!vm) throw NativeError("NativeError: the Java VM is not started");
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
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

// If this throws, the destructor does not run, so a frame that was never pushed is not popped.
LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
    if (env_->PushLocalFrame(capacity) == JNI_OK) return;
    ThrowIfJavaException(env_);
    throw NativeError("NativeError: no room for local references");
}

// Passing null lets no local reference survive; a result needed later must be made global or
// copied to C++ first.
LocalFrame::~LocalFrame() { env_->PopLocalFrame(nullptr); }

// Called from destructors, so a NativeError must not leave it. It may attach the calling thread.
void DeleteGlobalRef(jobject ref) noexcept {
    if (!ref) return;
    try {
        CurrentEnv()->DeleteGlobalRef(ref);
    } catch (const NativeError&) {
        // No VM to give it back to: the reference dies with the process.
    }
}

}  // namespace kel::jni
