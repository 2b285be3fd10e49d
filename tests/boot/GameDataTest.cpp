// The sound flag and the plain-video counter of GameData.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Services.h"
#include "engine/platform/PrefStore.h"
#include "src/game/GameData.h"
#include "tests/boot/BootWorld.h"

namespace {

using gametest::BootWorld;

// Only an exact 1 counts as on: 2 and -1 read as off, so the flag is no plain nonzero test.
TEST(GameDataSound, OnlyAStoredOneMeansOn) {
    struct Case {
        int stored;
        bool on;
    } cases[] = {{1, true}, {2, false}, {0, false}, {-1, false}};
    for (const Case& c : cases) {
        BootWorld world;
        kel::Prefs::SetInt("sound", c.stored);
        // The value is stored before GameData is added, since adding it to an empty store writes
        // the default of 1.
        auto* data = world.Add<GameData>("GameData");
        // The fallback 99 is none of the stored cases, so a missing key can't pass for a kept
        // value.
        EXPECT_EQ(kel::Prefs::GetInt("sound", 99), c.stored);  // an existing value is left alone
        EXPECT_EQ(data->Sound(), c.on) << c.stored;
        EXPECT_EQ(data->sound, c.on);
    }
}

TEST(GameDataSound, WritesAndEveryReadGoesToTheStore) {
    BootWorld world;
    auto* data = world.Add<GameData>("GameData");
    EXPECT_EQ(kel::Prefs::GetInt("sound", 99), 1);  // fresh install
    EXPECT_TRUE(data->Sound());
    data->Sound(false);
    EXPECT_EQ(kel::Prefs::GetInt("sound", 99), 0);
    EXPECT_FALSE(data->Sound());
    // This goes past GameData, so the off it has just read is out of date and the next Sound() has
    // to notice.
    kel::Prefs::SetInt("sound", 1);  // another writer
    EXPECT_TRUE(data->Sound());
    // The field is checked after Sound(), the read that brings it up to date.
    EXPECT_TRUE(data->sound);
}

// The flag is kept between reads: every way the stored value can change under
// it is seen at the next read.
TEST(GameDataSound, KeptFlagFollowsEveryChangeOfTheStore) {
    // In the first five rows the result is the opposite of storedBefore, so a stale flag fails; in
    // the last, writing an unrelated key must leave the sound off.
    struct Case {
        const char* change;
        int storedBefore;
        std::function<void(const std::string& folder)> apply;
        bool on;
    } cases[] = {
        {"set off by another writer", 1, [](const std::string&) { kel::Prefs::SetInt("sound", 0); }, false},
        {"deleted (on by default)", 0, [](const std::string&) { kel::Prefs::DeleteKey("sound"); }, true},
        {"a text in its place (read as the default: on)", 0,
         [](const std::string&) { kel::Prefs::SetString("sound", "0"); }, true},
        {"another store installed", 1,
         [](const std::string&) {
             auto other = kel::PrefStore::OpenInMemory();
             // Filled before the install, because the move leaves this pointer empty.
             other->SetInt("sound", 0);
             kel::Service<kel::PrefStore>::Install(std::move(other));
         },
         false},
        {"a second store on the same file", 1,
         [](const std::string& folder) { kel::PrefStore::Open(folder)->SetInt("sound", 0); }, false},
        {"another key written", 0, [](const std::string&) { kel::Prefs::SetInt("tLevel", 3); }, false},
    };
    for (const Case& c : cases) {
        BootWorld world;
        kel::Prefs::SetInt("sound", c.storedBefore);
        auto* data = world.Add<GameData>("GameData");
        // Without this first read there would be no kept flag to go stale, and the read after the
        // change would prove nothing.
        ASSERT_EQ(data->Sound(), c.storedBefore == 1) << c.change;  // read once, kept
        c.apply(world.folder.Path());
        EXPECT_EQ(data->Sound(), c.on) << c.change;
    }
}

TEST(GameDataVideo, AsksFromTheThirdCallAndResetsOnAReadyVideo) {
    BootWorld world;
    world.Add<SdkHelper>("SdkHelper");
    auto* data = world.Add<GameData>("GameData");
    // The total since the world was made, so it grows by one with each asking call and isn't reset
    // along with count.
    auto asked = [&] { return world.sdk->CallsOf("adsVideoAdReady").size(); };

    data->ShowVedio();
    data->ShowVedio();
    EXPECT_EQ(data->count, 2);
    EXPECT_EQ(asked(), 0u);
    data->ShowVedio();  // not ready: the count goes on
    EXPECT_EQ(data->count, 3);
    EXPECT_EQ(asked(), 1u);
    data->ShowVedio();
    EXPECT_EQ(data->count, 4);
    EXPECT_EQ(asked(), 2u);
    // Set while count is 4: the fifth call asks, gets a ready video and puts count back to 0.
    world.sdk->answers["adsVideoAdReady"] = "1";
    data->ShowVedio();
    EXPECT_EQ(data->count, 0);
    EXPECT_EQ(asked(), 3u);
    EXPECT_TRUE(world.sdk->CallsOf("adsVideoAdReady")[0].asksString);
}

TEST(GameDataVideo, WithoutTheBridgeNothingIsReady) {
    BootWorld world;
    auto* data = world.Add<GameData>("GameData");
    // Four calls pass the threshold of three twice, and with no SdkHelper added neither resets the
    // count.
    for (int i = 0; i < 4; ++i) data->ShowVedio();
    EXPECT_EQ(data->count, 4);
}

}  // namespace
