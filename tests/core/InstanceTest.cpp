// Reaching a singleton: the one that is alive, or null with one line the first
// time its type is missing.
#include <gtest/gtest.h>

#include "engine/core/Instance.h"
#include "engine/core/Log.h"

namespace {

struct Lonely {
    static Lonely* Instance;
};
Lonely* Lonely::Instance = nullptr;

TEST(InstanceOf, MissingIsNullAndSaidOnceThenTheLiveOneIsGivenQuietly) {
    kel::LogCapture log;
    EXPECT_FALSE(kel::IsLoaded<Lonely>());
    EXPECT_TRUE(log.Lines().empty());  // a wait says nothing

    EXPECT_EQ(kel::InstanceOf<Lonely>(), nullptr);
    EXPECT_EQ(kel::InstanceOf<Lonely>(), nullptr);
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"(anonymous namespace)::Lonely: none is loaded; what needs it is skipped"});

    Lonely alive;
    Lonely::Instance = &alive;
    EXPECT_EQ(kel::InstanceOf<Lonely>(), &alive);
    EXPECT_TRUE(kel::IsLoaded<Lonely>());
    Lonely::Instance = nullptr;
    EXPECT_EQ(kel::InstanceOf<Lonely>(), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
