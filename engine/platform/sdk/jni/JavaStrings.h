#pragma once
// Strings between the engine (UTF-8) and Java.
//
// JNI's own NewStringUTF/GetStringUTFChars speak "modified UTF-8": characters
// outside the BMP (4-byte sequences) and NUL bytes do not survive them. These
// go through String(byte[], UTF_8) and getBytes(UTF_8) instead, so any UTF-8
// text crosses intact both ways.
#include <jni.h>

#include <string>

namespace kel::jni {

// A new local String holding the text. Throws NativeError.
jstring ToJava(JNIEnv* env, const std::string& utf8);

// The text of a String; null reads as "". Throws NativeError.
std::string FromJava(JNIEnv* env, jstring text);

// As FromJava but never throws: false when it failed, leaving the Java
// exception (if one caused it) pending.
bool Utf8FromJava(JNIEnv* env, jstring text, std::string& out);

}  // namespace kel::jni
