/*
 * Calls static Java methods that take only strings, through a class loader the bridge holds.
 * Building a bridge settles the VM first, then stores a global reference to a loader in State,
 * then registers the natives on the message class found through that loader. FindClass wraps a
 * loaded class in a JniClass, the only kind of handle the two call methods accept. Each call opens
 * a LocalFrame, finds the method by name and argument count, converts the strings, and checks for
 * a Java exception before it uses the result.
 */
#include "engine/platform/sdk/jni/JniBridge.h"

#include <jni.h>
#if defined(__ANDROID__)
#include <SDL_system.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/sdk/jni/JavaErrors.h"
#include "engine/platform/sdk/jni/JavaLookup.h"
#include "engine/platform/sdk/jni/JavaStrings.h"
#include "engine/platform/sdk/jni/JavaVm.h"
#include "engine/platform/sdk/jni/MessageBridgeNatives.h"

namespace kel {
namespace {

constexpr char kPathSeparator = ':';

// A class found through a bridge; owns one global reference.
struct JniClass final : NativeClass {
    // Takes over the reference, which must be a global one since the destructor deletes it as
    // such.
    explicit JniClass(jclass global) : cls(global) {}
    ~JniClass() override { jni::DeleteGlobalRef(cls); }
    jclass cls;
};

// Engine entries come first, so the loader searches them before the SDK's. "a:b:" and ":c" give a,
// b, c.
std::vector<std::string> ClassPathEntries(const std::string& engineClassPath, const std::string& sdkClassPath) {
    std::vector<std::string> entries;
    for (const std::string& path : {engineClassPath, sdkClassPath}) {
        size_t begin = 0;
        while (begin <= path.size()) {
            // With no separator left, find returns npos and min turns it into the end of the text;
            // begin then passes the size and the loop ends.
            size_t end = std::min(path.find(kPathSeparator, begin), path.size());
            // Java can take an empty entry for the current directory, so doubled, leading and
            // trailing colons add nothing.
            if (end > begin) entries.push_back(path.substr(begin, end - begin));
            begin = end + 1;
        }
    }
    return entries;
}

std::string JoinedClassPath(const std::vector<std::string>& entries) {
    std::string joined;
    for (const std::string& entry : entries) {
        if (!joined.empty()) joined += kPathSeparator;
        joined += entry;
    }
    return joined;
}

// new File(path).toURI().toURL(): a folder becomes a "file:/…/" address.
jobject UrlOf(JNIEnv* env, const std::string& path) {
    // The references made here stay in the caller's frame. Each Java call is checked before its
    // result goes into the next one, since JNI calls must not go on with an exception pending.
    jclass fileClass = jni::FindSystemClass(env, "java/io/File");
    jclass uriClass = jni::FindSystemClass(env, "java/net/URI");
    jobject file = env->NewObject(fileClass, jni::GetMethod(env, fileClass, "<init>", "(Ljava/lang/String;)V"),
                                  jni::ToJava(env, path));
    jni::ThrowIfJavaException(env);
    // toURI adds the closing slash only if the folder exists by now; without it URLClassLoader
    // would take the address for a jar.
    jobject uri = env->CallObjectMethod(file, jni::GetMethod(env, fileClass, "toURI", "()Ljava/net/URI;"));
    jni::ThrowIfJavaException(env);
    jobject url = env->CallObjectMethod(uri, jni::GetMethod(env, uriClass, "toURL", "()Ljava/net/URL;"));
    jni::ThrowIfJavaException(env);
    return url;
}

// A URLClassLoader over the entries whose parent is the platform loader, so it
// finds the JDK's classes and the entries' and nothing from the system class path.
jobject NewClassLoader(JNIEnv* env, const std::vector<std::string>& entries) {
    // UrlOf holds six local references an entry: two classes, the path string, the file, the URI
    // and the URL. Two entries ask for 8 + 12 = 20.
    jni::LocalFrame frame(env, static_cast<jint>(8 + 6 * entries.size()));
    jclass urlClass = jni::FindSystemClass(env, "java/net/URL");
    jobjectArray urls = env->NewObjectArray(static_cast<jsize>(entries.size()), urlClass, nullptr);
    jni::ThrowIfJavaException(env);
    for (size_t i = 0; i < entries.size(); ++i) {
        env->SetObjectArrayElement(urls, static_cast<jsize>(i), UrlOf(env, entries[i]));
        jni::ThrowIfJavaException(env);
    }
    jclass classLoaderClass = jni::FindSystemClass(env, "java/lang/ClassLoader");
    // This method exists since Java 9; on an older VM the look-up ends in NativeError.
    jobject platformLoader = env->CallStaticObjectMethod(
        classLoaderClass,
        jni::GetStaticMethod(env, classLoaderClass, "getPlatformClassLoader", "()Ljava/lang/ClassLoader;"));
    jni::ThrowIfJavaException(env);
    jclass urlLoaderClass = jni::FindSystemClass(env, "java/net/URLClassLoader");
    jobject loader = env->NewObject(
        urlLoaderClass, jni::GetMethod(env, urlLoaderClass, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V"),
        urls, platformLoader);
    jni::ThrowIfJavaException(env);
    // The local reference dies with the frame, so a global one is returned, and the caller must
    // delete it.
    jobject global = env->NewGlobalRef(loader);
    if (!global) throw NativeError("NativeError: out of global references");
    return global;
}

// Class.forName(name, true, loader): found and initialised, as a local reference.
jclass LoadClass(JNIEnv* env, jobject loader, std::string qualifiedName) {
    // Class.forName wants dots, so the slashed form is accepted too: "java/lang/String" becomes
    // "java.lang.String".
    std::replace(qualifiedName.begin(), qualifiedName.end(), '/', '.');
    jclass classClass = jni::FindSystemClass(env, "java/lang/Class");
    jmethodID forName =
        jni::GetStaticMethod(env, classClass, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    // JNI's own FindClass would not search this loader, so the loader is named outright. Static
    // initialisers run here, and an exception in one surfaces as a failed look-up.
    auto cls = static_cast<jclass>(
        env->CallStaticObjectMethod(classClass, forName, jni::ToJava(env, qualifiedName), JNI_TRUE, loader));
    jni::ThrowIfJavaException(env);
    return cls;
}

// The cast gives null for an empty handle as well as for another bridge's, so both end in the same
// error. The class stays owned by the handle.
jclass ClassOf(const NativeClassHandle& handle) {
    auto* found = dynamic_cast<const JniClass*>(handle.get());
    if (!found) throw NativeError("NativeError: not a class handle of the Java bridge");
    return found->cls;
}

// Two arguments and "V" give "(Ljava/lang/String;Ljava/lang/String;)V", so among overloads the
// argument count decides.
std::string StringsSignature(size_t count, const char* result) {
    std::string signature = "(";
    for (size_t i = 0; i < count; ++i) signature += "Ljava/lang/String;";
    return signature + ")" + result;
}

// The method and its arguments as local strings, inside the caller's frame.
struct StaticCall {
    // Borrowed from the handle, which must outlive the call.
    jclass cls;
    jmethodID method;
    std::vector<jvalue> args;
};

StaticCall PrepareCall(JNIEnv* env, const NativeClassHandle& handle, const std::string& method,
                       const std::vector<std::string>& args, const char* result) {
    StaticCall call{ClassOf(handle), nullptr, {}};
    // Looked up before the strings are made, so a missing method or a wrong argument count throws
    // without converting anything.
    call.method = jni::GetStaticMethod(env, call.cls, method.c_str(), StringsSignature(args.size(), result).c_str());
    for (const std::string& arg : args) {
        jvalue value;
        value.l = jni::ToJava(env, arg);
        call.args.push_back(value);
    }
    return call;
}

// One reference for each argument and four to spare, among them the returned string: two arguments
// ask for 6.
jint FrameFor(const std::vector<std::string>& args) { return static_cast<jint>(args.size() + 4); }

}  // namespace

struct JniBridge::State {
    jobject loader = nullptr;  // global
    // The loader is still null if construction failed early; DeleteGlobalRef ignores that.
    ~State() { jni::DeleteGlobalRef(loader); }
};

std::string JniBridge::EngineClassPath() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("KELVORIN_ENGINE_CLASSPATH"); env && *env) return env;
    std::error_code error;
    // The folder sits beside the program: /opt/game/run gives /opt/game/java-engine. If the link
    // cannot be read, a path relative to the working directory is used.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "java-engine";
    return (program.parent_path() / "java-engine").string();
}

JniBridge::JniBridge(const std::string& sdkClassPath, const std::string& engineClassPath)
    : state_(std::make_unique<State>()) {
    std::vector<std::string> entries = ClassPathEntries(engineClassPath, sdkClassPath);
    // When a VM is in use already this path changes nothing, but the loader made next still covers
    // the entries. CurrentEnv would throw if it came first.
    jni::StartVm(JoinedClassPath(entries));
    state_->loader = NewClassLoader(jni::CurrentEnv(), entries);
    BindMessageBridge();
}

JniBridge::JniBridge(std::unique_ptr<State> state) : state_(std::move(state)) { BindMessageBridge(); }

void JniBridge::BindMessageBridge() {
    JNIEnv* env = jni::CurrentEnv();
    jni::LocalFrame frame(env, 8);
    // Java tells classes apart by loader as well as name, so the natives must be registered on the
    // class this bridge's loader finds.
    jni::RegisterMessageBridge(env, LoadClass(env, state_->loader, jni::kMessageBridgeClass));
}

std::unique_ptr<JniBridge> JniBridge::ForActivity(void* envHandle, void* activityHandle) {
    auto* env = static_cast<JNIEnv*>(envHandle);
    auto activity = static_cast<jobject>(activityHandle);
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm)
        throw NativeError("NativeError: no Java VM behind the JNI environment handed in");
    if (!activity) throw NativeError("NativeError: no activity handed in");
    // Must precede the construction below, which calls CurrentEnv and so needs a VM in place.
    jni::UseVm(vm);
    auto state = std::make_unique<State>();
    {
        // The inner scope frees the local references before the bridge is built; only the global
        // loader reference goes on.
        jni::LocalFrame frame(env, 8);
        jclass cls = env->GetObjectClass(activity);
        // The activity's loader already sees the app's classes, so no class path is needed on this
        // route.
        jobject loader =
            env->CallObjectMethod(activity, jni::GetMethod(env, cls, "getClassLoader", "()Ljava/lang/ClassLoader;"));
        jni::ThrowIfJavaException(env);
        if (!loader) throw NativeError("NativeError: the activity has no class loader");
        state->loader = env->NewGlobalRef(loader);
        if (!state->loader) throw NativeError("NativeError: out of global references");
    }
    return std::unique_ptr<JniBridge>(new JniBridge(std::move(state)));
}

#if defined(__ANDROID__)
std::unique_ptr<JniBridge> JniBridge::ForThisApp() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());  // a local reference
    std::unique_ptr<JniBridge> bridge = ForActivity(env, activity);
    // The bridge keeps the loader and not the activity, so this reference can go.
    if (env && activity) env->DeleteLocalRef(activity);
    return bridge;
}
#endif

// Defined here because deleting state_ needs the complete State type.
JniBridge::~JniBridge() = default;

NativeClassHandle JniBridge::FindClass(const std::string& qualifiedName) {
    // Counts attempts, including those that throw below.
    ++findClassCount_;
    JNIEnv* env = jni::CurrentEnv();
    jni::LocalFrame frame(env, 8);
    // A global reference lets the handle outlive this frame and be used from other threads.
    jobject global = env->NewGlobalRef(LoadClass(env, state_->loader, qualifiedName));
    if (!global) throw NativeError("NativeError: out of global references");
    return std::make_shared<JniClass>(static_cast<jclass>(global));
}

void JniBridge::CallStaticVoid(const NativeClassHandle& cls, const std::string& method,
                               const std::vector<std::string>& args) {
    JNIEnv* env = jni::CurrentEnv();
    jni::LocalFrame frame(env, FrameFor(args));
    StaticCall call = PrepareCall(env, cls, method, args, "V");
    env->CallStaticVoidMethodA(call.cls, call.method, call.args.data());
    jni::ThrowIfJavaException(env);
}

std::string JniBridge::CallStaticString(const NativeClassHandle& cls, const std::string& method,
                                        const std::vector<std::string>& args) {
    JNIEnv* env = jni::CurrentEnv();
    jni::LocalFrame frame(env, FrameFor(args));
    StaticCall call = PrepareCall(env, cls, method, args, "Ljava/lang/String;");
    auto answer = static_cast<jstring>(env->CallStaticObjectMethodA(call.cls, call.method, call.args.data()));
    // Checked before the answer is read. FromJava then copies the text while the frame is still
    // open, and a null answer reads as "".
    jni::ThrowIfJavaException(env);
    return jni::FromJava(env, answer);
}

}  // namespace kel
