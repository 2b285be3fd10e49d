// The bridge as an app makes it: classes come from the activity's own class
// loader, handed in as an Android activity hands it, here from a desktop
// JVM. Everything after the loader is the code the class-path bridge runs.
#include "engine/platform/sdk/jni/JniBridge.h"

#include <jni.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Messages.h"
#include "engine/platform/sdk/jni/JavaVm.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

const std::string kSdkClasses = KEL_JAVA_TESTSDK_CLASSES;
const std::string kEngineClasses = KEL_JAVA_ENGINE_CLASSES;

// A loader over the app's classes, as an APK's PathClassLoader holds them:
// the engine's, the SDK's and the activity's, with only the JDK above it.
jobject AppLoader(JNIEnv* env) {
    jclass fileClass = env->FindClass("java/io/File");
    jclass uriClass = env->FindClass("java/net/URI");
    jclass urlClass = env->FindClass("java/net/URL");
    jobjectArray urls = env->NewObjectArray(2, urlClass, nullptr);
    int i = 0;
    for (const std::string& folder : {kEngineClasses, kSdkClasses}) {
        jobject file = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                                      env->NewStringUTF(folder.c_str()));
        jobject uri = env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
        jobject url = env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
        env->SetObjectArrayElement(urls, i++, url);
    }
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jobject platform = env->CallStaticObjectMethod(
        loaderClass, env->GetStaticMethodID(loaderClass, "getPlatformClassLoader", "()Ljava/lang/ClassLoader;"));
    jclass urlLoader = env->FindClass("java/net/URLClassLoader");
    return env->NewObject(urlLoader, env->GetMethodID(urlLoader, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V"),
                          urls, platform);
}

// A TestActivity from the app's loader; withLoader false: one that has none.
jobject Activity(JNIEnv* env, jobject appLoader, bool withLoader) {
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID forName =
        env->GetStaticMethodID(classClass, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    auto cls = static_cast<jclass>(env->CallStaticObjectMethod(
        classClass, forName, env->NewStringUTF("org.kelvorin.testsdk.TestActivity"), JNI_TRUE, appLoader));
    if (!cls) return nullptr;
    return env->NewObject(cls, env->GetMethodID(cls, "<init>", "(Z)V"), withLoader ? JNI_TRUE : JNI_FALSE);
}

class ActivityLoader : public ::testing::Test {
protected:
    void SetUp() override {
        jni::StartVm("");  // the app's VM: nothing of ours on its class path
        env = jni::CurrentEnv();
        appLoader = AppLoader(env);
        ASSERT_NE(appLoader, nullptr);
        ASSERT_FALSE(env->ExceptionCheck());
    }
    JNIEnv* env = nullptr;
    jobject appLoader = nullptr;
};

TEST_F(ActivityLoader, TheSdkAndTheMessageBridgeComeFromTheActivitysLoader) {
    jobject activity = Activity(env, appLoader, true);
    ASSERT_NE(activity, nullptr);
    std::unique_ptr<JniBridge> bridge = JniBridge::ForActivity(env, activity);
    NativeClassHandle plugin = bridge->FindClass("com.plovex.sdk.AppPlugin");
    EXPECT_EQ(bridge->CallStaticString(plugin, "AppCallIOSBackString", {"echo", "through the app's loader", ""}),
              "through the app's loader");

    // The class is the app loader's own, not a copy from elsewhere.
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID forName =
        env->GetStaticMethodID(classClass, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    jobject direct = env->CallStaticObjectMethod(classClass, forName, env->NewStringUTF("com.plovex.sdk.AppPlugin"),
                                                 JNI_TRUE, appLoader);
    jobject ownLoader = env->CallObjectMethod(direct, env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;"));
    EXPECT_TRUE(env->IsSameObject(ownLoader, appLoader));

    // MessageBridge.sendMessage is bound: the SDK's answer from a thread of its own arrives.
    messages::TakeAll();
    bridge->CallStaticVoid(plugin, "AppCallIOS", {"echoMessage", "hello", ""});
    std::vector<Message> got;
    for (int i = 0; i < 200 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        got = messages::TakeAll();
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].objectName, "SdkHelper");
    EXPECT_EQ(got[0].text, "hello");
}

TEST_F(ActivityLoader, WhatIsMissingIsSaidNotCrashedOn) {
    EXPECT_THAT([&] {
        try {
            JniBridge::ForActivity(env, Activity(env, appLoader, false));
        } catch (const NativeError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    }(),
                HasSubstr("the activity has no class loader"));
    EXPECT_THROW(JniBridge::ForActivity(env, nullptr), NativeError);
    EXPECT_THROW(JniBridge::ForActivity(nullptr, Activity(env, appLoader, true)), NativeError);
}

}  // namespace
}  // namespace kel
