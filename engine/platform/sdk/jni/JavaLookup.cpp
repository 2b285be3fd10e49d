/*
 * Makes a failed class or method look-up surface as a NativeError at the look-up itself, so
 * callers can use the result without a null check.
 */
#include "engine/platform/sdk/jni/JavaLookup.h"

#include "engine/platform/sdk/jni/JavaErrors.h"

namespace kel::jni {

jclass FindSystemClass(JNIEnv* env, const char* slashedName) {
    jclass cls = env->FindClass(slashedName);
    ThrowIfJavaException(env);
    return cls;
}

// Constructors are found here too, under the name "<init>" with a signature that returns V.
jmethodID GetMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID method = env->GetMethodID(cls, name, signature);
    ThrowIfJavaException(env);
    return method;
}

jmethodID GetStaticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    ThrowIfJavaException(env);
    return method;
}

}  // namespace kel::jni
