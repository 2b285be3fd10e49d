#pragma once
// The engine's error lines, in one table: each item is an id and its one
// message, with {} where the particulars go, in order. The code logs an item,
// never free text, so a user reads the same words each time and a test
// asserts the item rather than a piece of its text:
//
//   log::Error(ErrorItem::SceneNotRegistered, {name});
//   EXPECT_EQ(log.ErrorItems(), std::vector{ErrorItem::SceneNotRegistered});
//
// A new error of the engine is a row here. The game's own lines (src/) keep
// their texts, which others read.
#include <initializer_list>
#include <string>
#include <string_view>

// X(id, message)
#define KEL_ERROR_ITEMS(X)                                                                                      \
    /* core */                                                                                                \
    X(CallFailed, "{}: {}") /* a hook, handler or event threw: what failed, the exception's what() */         \
    X(CallFailedUnknown, "{}") /* the same with an exception that is no std::exception */                     \
    X(SceneNotRegistered, "Scene '{}' couldn't be loaded because it is not registered")                       \
    X(RoutineOfInactiveObject, "Routine couldn't be started because the object '{}' is inactive")             \
    X(RoutineFailed, "Routine of '{}' failed: {}")                                                            \
    X(MessageNoObject, "SendMessage {}: no active object named '{}'")                                         \
    X(MessageNoReceiver, "SendMessage {} has no receiver on '{}'")                                            \
    X(MessagesFolded, "SendMessage {} to '{}': the same message came {} times before a frame took it; handled once") \
    X(MessagesDropped, "SendMessage: {} messages dropped, as {} different ones were already waiting")         \
    X(InstantiateNoTemplate, "Instantiate: the template is missing")                                          \
    /* physics */                                                                                             \
    X(HullWithoutPoints, "ConvexHullCollider on '{}' has no points")                                          \
    /* platform: files, assets, preferences */                                                                \
    X(NoDataFolder, "files: {} and no private folder can be made: nothing is saved")                          \
    X(AssetsUnusable, "assets: {}")                                                                           \
    X(NoAssets, "assets: {}; playing without fonts, sounds and pictures")                                     \
    X(PrefsChangesLost, "prefs: {} changes could not be saved to {}")                                         \
    X(PrefsNotSavedForNow, "prefs: cannot save to {} for now ({}); changes are kept in memory and saved once "  \
                           "it takes writes again")                                                           \
    X(PrefsUnreadableKey, "prefs: cannot read {}: {}")                                                        \
    X(PrefsNoMemoryStore, "prefs: cannot make an in-memory store: {}")                                        \
    X(PrefsDamagedSetAside, "prefs: {} was damaged ({}); set aside as {}, {} kept")                           \
    X(PrefsProgressNotSaved, "prefs: progress cannot be saved: {}; playing on with {} and changes kept in "    \
                             "memory only")                                                                   \
    X(PrefsSetAsideInterrupted, "prefs: a start before this one stopped while it set a damaged {} aside; it "  \
                                "is set aside as {} and the fresh file made then is in its place")            \
    X(PrefsRefusedForNow, "prefs: progress cannot be saved for now: {}; playing on with {}, changes kept in "  \
                          "memory and saved once it takes writes again")                                      \
    /* the desktop stand-in SDK */                                                                            \
    X(LeaderboardUnusable, "desktop SDK: cannot open the leaderboard {}; scores are not kept this run")       \
    X(LeaderboardScoreNotANumber, "desktop SDK: LeaderboardsScore with a score that is no number: '{}'")      \
    X(LeaderboardNotRecorded, "desktop SDK: cannot record scores for now: {}")                                \
    X(LeaderboardUnreadable, "desktop SDK: cannot read the best score: {}")                                   \
    X(AnalyticsNotWritten, "desktop SDK: cannot append to {}: {}; events are dropped meanwhile")              \
    /* web, text, audio, screenshots */                                                                       \
    X(NoCurl, "web: libcurl cannot be opened ({}); no web request can be made")                               \
    X(FontUnreadable, "text: cannot read the font '{}'")                                                      \
    X(NoFont, "text: no font found; labels stay empty")                                                       \
    X(NoTtf, "text: SDL_ttf cannot be opened ({}); labels stay empty")                                        \
    X(TtfNotStarted, "text: SDL_ttf failed to start: {}")                                                     \
    X(FontSizeUnusable, "text: cannot open a font at size {}: {}")                                            \
    X(ClipUnplayable, "audio: cannot play clip '{}': {}")                                                     \
    X(ScreenshotNothingDrawn, "screenshot: nothing drawn to write to '{}'")                                   \
    X(ScreenshotNotEncoded, "screenshot: cannot make a PNG for '{}': {}")                                     \
    X(ScreenshotNotWritten, "screenshot: cannot write '{}': {}")

namespace kel {

enum class ErrorItem : int {
    None,  // a line that is no item (the game's own)
#define KEL_ERROR_ITEM_ID(id, message) id,
    KEL_ERROR_ITEMS(KEL_ERROR_ITEM_ID)
#undef KEL_ERROR_ITEM_ID
};

std::string_view ErrorItemName(ErrorItem item);     // "SceneNotRegistered"
std::string_view ErrorItemMessage(ErrorItem item);  // with its {}

// The message with each {} replaced by the next part; parts left over are
// dropped, a {} left over stays empty.
std::string ErrorItemText(ErrorItem item, std::initializer_list<std::string_view> parts = {});

}  // namespace kel
