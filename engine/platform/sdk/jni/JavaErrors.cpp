/*
 * Turns a pending Java exception into a NativeError carrying the fullest description Java will
 * give. ThrowIfJavaException takes the exception off the thread, and DescribeThrowable tries the
 * printed stack trace, then toString(), then a fixed sentence. The helpers report failure by an
 * empty optional or a null method id and clear what was raised, because JNI permits few calls
 * while an exception is pending.
 */
#include "engine/platform/sdk/jni/JavaErrors.h"

#include <optional>

#include "engine/platform/sdk/NativeBridge.h"
#include "engine/platform/sdk/jni/JavaStrings.h"

namespace kel::jni {
namespace {

// Every step below may fail in turn (out of memory, a broken toString); such a
// failure is dropped and the next plainer description is tried.
bool Failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

std::optional<std::string> Text(JNIEnv* env, jobject javaString) {
    std::string out;
    // The conversion can fail without a Java exception, so Failed is called here only to clear and
    // its answer is ignored.
    if (!javaString || !Utf8FromJava(env, static_cast<jstring>(javaString), out)) {
        Failed(env);
        return std::nullopt;
    }
    return out;
}

// Null (and nothing pending) when the class or method is missing.
jmethodID Method(JNIEnv* env, const char* className, const char* name, const char* signature, jclass* cls) {
    *cls = env->FindClass(className);
    // Stops before GetMethodID would be given the null class of a failed look-up.
    if (Failed(env)) return nullptr;
    jmethodID method = env->GetMethodID(*cls, name, signature);
    return Failed(env) ? nullptr : method;
}

std::optional<std::string> PrintedStackTrace(JNIEnv* env, jthrowable error) {
    jclass stringWriterClass, printWriterClass, throwableClass;
    jmethodID newStringWriter = Method(env, "java/io/StringWriter", "<init>", "()V", &stringWriterClass);
    jmethodID writerText = Method(env, "java/io/StringWriter", "toString", "()Ljava/lang/String;", &stringWriterClass);
    jmethodID newPrintWriter = Method(env, "java/io/PrintWriter", "<init>", "(Ljava/io/Writer;)V", &printWriterClass);
    jmethodID flush = Method(env, "java/io/PrintWriter", "flush", "()V", &printWriterClass);
    jmethodID printStackTrace =
        Method(env, "java/lang/Throwable", "printStackTrace", "(Ljava/io/PrintWriter;)V", &throwableClass);
    // Each look-up clears its own failure, so all five can run before this single check.
    if (!newStringWriter || !writerText || !newPrintWriter || !flush || !printStackTrace) return std::nullopt;

    jobject stringWriter = env->NewObject(stringWriterClass, newStringWriter);
    if (Failed(env)) return std::nullopt;
    jobject printWriter = env->NewObject(printWriterClass, newPrintWriter, stringWriter);
    if (Failed(env)) return std::nullopt;
    env->CallVoidMethod(error, printStackTrace, printWriter);
    if (Failed(env)) return std::nullopt;
    // Pushes on whatever the PrintWriter still holds before the StringWriter's text is read.
    env->CallVoidMethod(printWriter, flush);
    if (Failed(env)) return std::nullopt;
    jobject printed = env->CallObjectMethod(stringWriter, writerText);
    if (Failed(env)) return std::nullopt;
    return Text(env, printed);
}

std::optional<std::string> ToStringOf(JNIEnv* env, jthrowable error) {
    jclass objectClass;
    // A method id taken from Object still dispatches virtually, so the throwable's own toString()
    // runs.
    jmethodID toString = Method(env, "java/lang/Object", "toString", "()Ljava/lang/String;", &objectClass);
    if (!toString) return std::nullopt;
    jobject text = env->CallObjectMethod(error, toString);
    if (Failed(env)) return std::nullopt;
    return Text(env, text);
}

void TrimTrailingNewlines(std::string& s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
}

}  // namespace

std::string DescribeThrowable(JNIEnv* env, jthrowable error) {
    // Covers both attempts: the stack trace makes eight local references (five classes, two
    // writers, the text), toString() two more, and a conversion a byte array.
    if (env->PushLocalFrame(24) != JNI_OK) {
        Failed(env);
        return "java.lang.Throwable (no room to describe it)";
    }
    std::optional<std::string> description = PrintedStackTrace(env, error);
    if (!description) description = ToStringOf(env, error);
    // The description is already a C++ string, so the Java references can go.
    env->PopLocalFrame(nullptr);
    if (!description) return "java.lang.Throwable (it could not describe itself)";
    TrimTrailingNewlines(*description);
    return *description;
}

void ThrowIfJavaException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    jthrowable error = env->ExceptionOccurred();
    // The local reference keeps the throwable alive after this. Clearing comes first because
    // describing it needs JNI calls that are not allowed while it is pending.
    env->ExceptionClear();
    std::string description = DescribeThrowable(env, error);
    // Released by hand, since the caller may have no local frame open.
    env->DeleteLocalRef(error);
    throw NativeError(description);
}

}  // namespace kel::jni
