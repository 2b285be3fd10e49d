#include "engine/platform/sdk/jni/MessageBridgeNatives.h"

#include <string>

#include "engine/core/LogFailure.h"
#include "engine/core/Messages.h"
#include "engine/platform/sdk/NativeBridge.h"
#include "engine/platform/sdk/jni/JavaErrors.h"
#include "engine/platform/sdk/jni/JavaStrings.h"

namespace kel::jni {
namespace {

// Runs on a Java thread: no C++ exception may leave it. A message that cannot
// be read is dropped with an error line, as the engine does with bad messages.
void JNICALL SendMessageFromJava(JNIEnv* env, jclass, jstring objectName, jstring methodName, jstring message) {
    LogFailure([&] { SendMessage(FromJava(env, objectName), FromJava(env, methodName), FromJava(env, message)); },
               [] { return "MessageBridge.sendMessage dropped a message"; });
}

}  // namespace

void RegisterMessageBridge(JNIEnv* env, jclass messageBridge) {
    JNINativeMethod method{
        const_cast<char*>("sendMessage"),
        const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
        reinterpret_cast<void*>(&SendMessageFromJava),
    };
    if (env->RegisterNatives(messageBridge, &method, 1) == JNI_OK) return;
    ThrowIfJavaException(env);
    throw NativeError("NativeError: could not register MessageBridge.sendMessage");
}

}  // namespace kel::jni
