// The push panel as the boot scene makes it: run-long, fetched once a run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "src/push/XPush.h"
#include "shared/LoopbackServer.h"
#include "tests/push/Pictures.h"
#include "shared/GameWorld.h"

namespace pushtest {
namespace {

TEST(BootPushPanel, IsFetchedOnceARunAndOutlivesARestart) {
    LoopbackServer server;
    server.Set("/game/push/push-kelvorin.csv", Ok("3,1,https://apps.example/ios,https://apps.example/a,cn.jpg,en.jpg"));
    server.Set("/game/push/img/en.jpg", Ok(Jpeg(8, 8)));
    server.Set("/game/push/img/cn.jpg", Ok(Jpeg(8, 8)));
    gametest::GameWorld world;
    kel::DataFolder::Set(world.folder.Path() + "/data");
    XPush::SetServerBase(server.Base());
    content::RegisterContent();
    world.engine->LoadSceneNow("boot");

    kel::SceneObject* canvas = world.engine->KeepAliveScene().FindRoot("PushCanvas");
    ASSERT_NE(canvas, nullptr);
    auto* push = canvas->GetComponent<XPush>();
    ASSERT_NE(push, nullptr);
    // The panel itself waits for scaled time, which the game may stop (a ball
    // that dies in the first second): the fetch is what the boot owes.
    bool fetched = world.runner->StepUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            return world.log.Contains("load image");
        },
        60000);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(XPush::Instance, push);
    EXPECT_TRUE(std::filesystem::exists(world.folder.Path() + "/data/push/kelvorin.csv"));

    // A restart reloads the tower alone: the panel lives on and nothing is fetched again.
    kel::LoadScene("drovak");
    world.Step(240);
    EXPECT_EQ(world.engine->KeepAliveScene().FindRoot("PushCanvas"), canvas);
    EXPECT_EQ(XPush::Instance, push);
    EXPECT_EQ(world.log.Count("load cfg"), 1);
    EXPECT_EQ(server.Hits("/game/push/push-kelvorin.csv"), 1);
    EXPECT_EQ(server.HitsUnder("/game/push/img/"), 1);

    XPush::SetServerBase(std::string("off"));
    kel::DataFolder::Reset();
}

// Without a server address (every process that does not set one) the boot fetches nothing.
TEST(BootPushPanel, StaysHiddenWithThePromotionOff) {
    gametest::GameWorld world;
    XPush::SetServerBase(std::string("off"));
    content::RegisterContent();
    world.engine->LoadSceneNow("boot");
    world.Step(120);
    auto* push = world.engine->KeepAliveScene().FindRoot("PushCanvas")->GetComponent<XPush>();
    EXPECT_FALSE(push->pushgo->ActiveSelf());
    EXPECT_EQ(world.log.Count("push: promotion off (no push server address)"), 1);
    EXPECT_TRUE(world.log.Errors().empty());
}

}  // namespace
}  // namespace pushtest
