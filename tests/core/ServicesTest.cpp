// The one pattern every process-wide service follows.
#include "engine/core/Services.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Tally {
    explicit Tally(int id_, int* gone_ = nullptr) : id(id_), gone(gone_) {}
    // Counts destructions through the caller's counter, which must outlive the object; a null
    // counter turns the counting off.
    ~Tally() {
        if (gone) ++*gone;
    }
    int id;
    int* gone;
};
using TallyService = kel::Service<Tally>;

TEST(Service, InstallReplacesAndDestroysTheOneBeforeAndATestGuardPutsItBack) {
    int gone = 0;
    EXPECT_EQ(TallyService::Get(), nullptr);
    TallyService::Install(std::make_unique<Tally>(1, &gone));
    TallyService::Install(std::make_unique<Tally>(2, &gone));
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(TallyService::Get()->id, 2);
    {
        // While the guard lives, number 2 is set aside, not destroyed. At the end of the scope
        // number 3 goes, which brings the count to 2, and number 2 is back in place.
        TallyService::ForTests swapped(std::make_unique<Tally>(3, &gone));
        EXPECT_EQ(TallyService::Get(), swapped.get());
        EXPECT_EQ(gone, 1);  // the one before waits for the guard's end
    }
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(TallyService::Get()->id, 2);
    // Installing null destroys number 2 while the local counter still exists and leaves the
    // service empty for the next test.
    TallyService::Install(nullptr);
    EXPECT_EQ(gone, 3);
    EXPECT_EQ(TallyService::Get(), nullptr);
}

TEST(Service, GetOrInstallMakesOneOnlyWhenNoneIsThere) {
    int made = 0;
    auto make = [&] { return std::make_unique<Tally>(++made); };
    EXPECT_EQ(TallyService::GetOrInstall(make).id, 1);
    EXPECT_EQ(TallyService::GetOrInstall(make).id, 1);
    EXPECT_EQ(made, 1);
    TallyService::Install(nullptr);
}

}  // namespace
