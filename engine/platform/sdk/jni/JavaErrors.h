#pragma once
// Java exceptions never cross into the engine: after a JNI call that may throw,
// ThrowIfJavaException clears the pending exception and throws NativeError
// instead, described as Java prints it (class, message, stack trace, causes).
#include <jni.h>

#include <string>

namespace kel::jni {

// Does nothing when no exception is pending. Throws NativeError otherwise.
void ThrowIfJavaException(JNIEnv* env);

// The printed stack trace of a throwable (its first line is toString()), or a
// plainer description when printing it fails too. Leaves no exception pending.
std::string DescribeThrowable(JNIEnv* env, jthrowable error);

}  // namespace kel::jni
