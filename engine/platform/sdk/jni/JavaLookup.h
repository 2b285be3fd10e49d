#pragma once
// Class and method look-ups that throw NativeError (with the Java exception's
// description) instead of leaving an exception pending and returning null.
#include <jni.h>

namespace kel::jni {

jclass FindSystemClass(JNIEnv* env, const char* slashedName);  // a JDK class, as a local reference
jmethodID GetMethod(JNIEnv* env, jclass cls, const char* name, const char* signature);
jmethodID GetStaticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature);

}  // namespace kel::jni
