// The engine's error items: one message each, particulars put where the
// message says, and the item travelling with its line to a capture, while a
// plain sink hears the same text.
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ErrorItems.h"
#include "engine/core/Log.h"

namespace kel {
namespace {

using ::testing::ElementsAre;

std::vector<ErrorItem> AllItems() {
    std::vector<ErrorItem> all;
#define KEL_ERROR_ITEM_ALL(id, message) all.push_back(ErrorItem::id);
    KEL_ERROR_ITEMS(KEL_ERROR_ITEM_ALL)
#undef KEL_ERROR_ITEM_ALL
    return all;
}

// Two items with one message could not be told apart by the user, nor an id
// shown twice by a test that names it.
TEST(ErrorItems, EachHasANameAndAMessageOfItsOwn) {
    std::set<std::string_view> names, messages;
    for (ErrorItem item : AllItems()) {
        EXPECT_FALSE(ErrorItemMessage(item).empty()) << ErrorItemName(item);
        EXPECT_TRUE(names.insert(ErrorItemName(item)).second) << ErrorItemName(item);
        EXPECT_TRUE(messages.insert(ErrorItemMessage(item)).second) << ErrorItemName(item);
    }
    EXPECT_EQ(ErrorItemName(ErrorItem::SceneNotRegistered), "SceneNotRegistered");
    EXPECT_EQ(ErrorItemName(static_cast<ErrorItem>(100000)), "None") << "an id out of the table";
}

TEST(ErrorItems, PartsFillTheHolesInOrder) {
    struct Case {
        ErrorItem item;
        std::vector<std::string> parts;
        std::string text;
    } cases[] = {
        {ErrorItem::SceneNotRegistered, {"drovak"}, "Scene 'drovak' couldn't be loaded because it is not registered"},
        {ErrorItem::MessageNoReceiver, {"SDKCallApp", "SdkHelper"}, "SendMessage SDKCallApp has no receiver on 'SdkHelper'"},
        {ErrorItem::CallFailed, {"Exception in Update of 'Ball'", "boom"}, "Exception in Update of 'Ball': boom"},
        {ErrorItem::NoFont, {}, "text: no font found; labels stay empty"},
        // A part that holds "{}" is taken as it is, not filled again.
        {ErrorItem::FontUnreadable, {"a{}b"}, "text: cannot read the font 'a{}b'"},
        // One part short: the hole stays empty; one too many: it is dropped.
        {ErrorItem::RoutineFailed, {"Host"}, "Routine of 'Host' failed: "},
        {ErrorItem::HullWithoutPoints, {"Ring", "extra"}, "ConvexHullCollider on 'Ring' has no points"},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> views(c.parts.begin(), c.parts.end());
        std::string text;
        switch (views.size()) {
        case 0: text = ErrorItemText(c.item); break;
        case 1: text = ErrorItemText(c.item, {views[0]}); break;
        default: text = ErrorItemText(c.item, {views[0], views[1]}); break;
        }
        EXPECT_EQ(text, c.text) << ErrorItemName(c.item);
    }
}

TEST(ErrorItems, ACaptureKeepsTheItemAndAPlainSinkTheSameText) {
    std::vector<std::string> heard;
    int sink = log::AddSink([&](LogLevel, std::string_view line) { heard.emplace_back(line); });
    LogCapture log;
    log::Error(ErrorItem::SceneNotRegistered, {"nowhere"});
    log::Error("the game's own line");
    log::Info("an info");
    log::Error(ErrorItem::InstantiateNoTemplate);
    log::RemoveSink(sink);

    EXPECT_THAT(log.ErrorItems(), ElementsAre(ErrorItem::SceneNotRegistered, ErrorItem::InstantiateNoTemplate));
    EXPECT_EQ(log.Count(ErrorItem::SceneNotRegistered), 1);
    EXPECT_EQ(log.Count(ErrorItem::HullWithoutPoints), 0);
    EXPECT_EQ(log.Lines()[1].item, ErrorItem::None);
    EXPECT_THAT(heard, ElementsAre("Scene 'nowhere' couldn't be loaded because it is not registered",
                                   "the game's own line", "an info", "Instantiate: the template is missing"));
}

}  // namespace
}  // namespace kel
