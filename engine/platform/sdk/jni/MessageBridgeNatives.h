#pragma once
// The native half of org.kelvorin.engine.MessageBridge: its sendMessage queues
// the message with kel::SendMessage, from whichever Java thread calls it.
#include <jni.h>

namespace kel::jni {

inline constexpr const char* kMessageBridgeClass = "org.kelvorin.engine.MessageBridge";

// Binds sendMessage of this loaded MessageBridge class. Throws NativeError.
void RegisterMessageBridge(JNIEnv* env, jclass messageBridge);

}  // namespace kel::jni
