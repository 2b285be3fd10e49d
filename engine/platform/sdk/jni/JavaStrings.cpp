/*
 * Moves text across JNI as UTF-8 byte arrays and leaves encoding and decoding to Java's String.
 * ToJava and Utf8FromJava take the class, method ids and charset from Codec, which looks them up
 * under a lock and shares them between threads. FromJava adds throwing on top of Utf8FromJava.
 */
#include "engine/platform/sdk/jni/JavaStrings.h"

#include <mutex>

#include "engine/platform/sdk/NativeBridge.h"
#include "engine/platform/sdk/jni/JavaErrors.h"

namespace kel::jni {
namespace {

// Looked up once per process; the classes are the VM's own and never unload.
struct Utf8Codec {
    // This and utf8 are global references, so they outlive the frame and the thread that looked
    // them up. Method ids need no reference.
    jclass stringClass = nullptr;
    jmethodID fromBytes = nullptr;  // String(byte[], Charset)
    jmethodID getBytes = nullptr;   // byte[] String.getBytes(Charset)
    jobject utf8 = nullptr;         // StandardCharsets.UTF_8
};

// Describing an error converts strings too, so a failed look-up only clears
// its exception and reports false: nothing here may throw back into itself.
bool LookUpCodec(JNIEnv* env, Utf8Codec& codec) {
    if (env->PushLocalFrame(4) != JNI_OK) {
        env->ExceptionClear();
        return false;
    }
    jclass stringClass = env->FindClass("java/lang/String");
    // Down to the charset, each step runs only if the one before gave a result, so none is handed
    // a null class or field.
    jclass charsets = stringClass ? env->FindClass("java/nio/charset/StandardCharsets") : nullptr;
    jfieldID utf8Field =
        charsets ? env->GetStaticFieldID(charsets, "UTF_8", "Ljava/nio/charset/Charset;") : nullptr;
    jobject utf8 = utf8Field ? env->GetStaticObjectField(charsets, utf8Field) : nullptr;
    if (utf8) {
        codec.fromBytes = env->GetMethodID(stringClass, "<init>", "([BLjava/nio/charset/Charset;)V");
        codec.getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/nio/charset/Charset;)[B");
    }
    bool found = !env->ExceptionCheck() && codec.fromBytes && codec.getBytes;
    env->ExceptionClear();
    if (found) {
        codec.stringClass = static_cast<jclass>(env->NewGlobalRef(stringClass));
        codec.utf8 = env->NewGlobalRef(utf8);
        found = codec.stringClass && codec.utf8;
    }
    env->PopLocalFrame(nullptr);
    return found;
}

const Utf8Codec* Codec(JNIEnv* env) {
    static std::mutex m;
    static Utf8Codec codec;
    static bool ready = false;
    std::lock_guard lock(m);
    // After a failure ready stays false and the next call tries again. After a success codec is no
    // longer written, so the pointer can be used without the lock.
    if (!ready) ready = LookUpCodec(env, codec);
    return ready ? &codec : nullptr;
}

[[noreturn]] void ThrowNoCodec() { throw NativeError("NativeError: Java's UTF-8 charset is not available"); }

}  // namespace

jstring ToJava(JNIEnv* env, const std::string& utf8) {
    const Utf8Codec* codec = Codec(env);
    if (!codec) ThrowNoCodec();
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(utf8.size()));
    ThrowIfJavaException(env);
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()), reinterpret_cast<const jbyte*>(utf8.data()));
    auto text = static_cast<jstring>(env->NewObject(codec->stringClass, codec->fromBytes, bytes, codec->utf8));
    // JNI allows this call while an exception is pending, so the array is released whether or not
    // the constructor threw.
    env->DeleteLocalRef(bytes);
    ThrowIfJavaException(env);
    return text;
}

bool Utf8FromJava(JNIEnv* env, jstring text, std::string& out) {
    out.clear();
    if (!text) return true;
    const Utf8Codec* codec = Codec(env);
    // This failure leaves no Java exception, unlike the one from getBytes below.
    if (!codec) return false;
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, codec->getBytes, codec->utf8));
    if (env->ExceptionCheck()) return false;
    // The size is in bytes, not Java characters: "é" is one character but gives 2.
    out.resize(static_cast<size_t>(env->GetArrayLength(bytes)));
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
    env->DeleteLocalRef(bytes);
    return true;
}

std::string FromJava(JNIEnv* env, jstring text) {
    std::string out;
    if (Utf8FromJava(env, text, out)) return out;
    // Throws if Java raised something; getting past it means the codec was missing.
    ThrowIfJavaException(env);
    ThrowNoCodec();
}

}  // namespace kel::jni
