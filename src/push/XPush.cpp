/*
 * Runs the promotion panel as a chain of routines that suspend while downloads, file pictures and
 * background jobs finish. SetServerBase has to run before Start, which reads the address once and
 * leaves the panel hidden when there is none. TLoadCfg leads and awaits the picture routines; one
 * that gives up ends only itself, so the panel still comes up afterwards. The routines share their
 * results through members: the fields of the configuration choose the picture, and loadNewImg
 * tells TLoadCfg whether the cached one is still needed.
 */
#include "src/push/XPush.h"

#include <exception>
#include <vector>

#include "engine/core/BackgroundJob.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/core/LogText.h"
#include "engine/core/Screen.h"
#include "engine/picture/PictureCodec.h"
#include "engine/render/TextureFit.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebRequest.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "src/localization/TiaoLocalizationManager.h"
#include "src/push/PushConfig.h"
#include "src/push/PushServer.h"

XPush* XPush::Instance = nullptr;

namespace {

constexpr int kCacheJpegQuality = 90;

void Log(const std::string& line) { kel::log::Info(kel::OneLineForLog(line)); }

// Pictures live as plain files beside the cached configuration, which no
// picture may replace (its version would never match again).
bool IsUsableImageName(const std::string& name, const std::string& configFile) {
    if (kel::DataFolder::IsPlainFileName(name) && name != configFile) return true;
    Log("push: refusing the picture name \"" + name + "\"");
    return false;
}

}  // namespace

// A missing flag and an empty one differ: only the missing one takes the default. A rejected
// address has an empty base, which is installed all the same and reads as off in Start.
void XPush::SetServerBase(const std::optional<std::string>& flag) {
    pushserver::Base base = pushserver::Parse(flag.value_or(DEFAULT_PUSH_BASE));
    if (!base.error.empty()) Log("push: the server address \"" + *flag + "\" is not used: " + base.error);
    kel::Service<PushAddress>::Install(std::make_unique<PushAddress>(PushAddress{base.address}));
}

// Off in a process that never set it.
std::string XPush::ServerBase() {
    PushAddress* address = kel::Service<PushAddress>::Get();
    return address ? address->base : std::string();
}

std::string XPush::GetTVersion(const std::string& cfg) { return pushcfg::Version(cfg); }

void XPush::Start() {
    Instance = this;
    if (pushgo) pushgo->SetActive(false);

    // ServerBase returns a temporary; binding it to this const reference keeps it alive until
    // Start ends.
    const std::string& base = ServerBase();
    if (base.empty()) {
        Log("push: promotion off (no push server address)");
        return;
    }
    file = key + ".csv";
    // The server names these files: they stay in a folder of their own, out of
    // reach of the game's (prefs.db, leaderboard.db, analytics.jsonl).
    path = kel::DataFolder::Subfolder("push");
    if (path.empty()) {
        Log("push: no push folder in the data folder; promotion off");
        return;
    }
    url = pushserver::ConfigAddress(base, file);
    urlimg = pushserver::PictureFolder(base);
    // The key becomes part of a local path below, so it is checked before localFile is set:
    // "kelvorin" gives "kelvorin.csv" inside the push folder.
    if (!kel::DataFolder::IsPlainFileName(file)) {
        Log("push: the key \"" + key + "\" does not make a file name; promotion off");
        return;
    }
    localFile = path + "/" + file;
    LoadFile();
}

// Start of a newer panel may already have taken Instance over; the comparison keeps that one
// registered.
void XPush::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void XPush::LoadFile() {
    try {
        if (StartRoutine(TLoadCfg()) == 0) Log("load error the routine was refused");
    } catch (const std::exception& ex) {
        Log(std::string("load error ") + ex.what());
    }
}

kel::Routine XPush::TLoadCfg() {
    // The first frame goes on screen before the request, and with it the web
    // library, which loads on a worker while frames go on (WebTransfers.h).
    co_await kel::NextFrame();
    auto request = kel::WebRequest::GetText(url);
    co_await kel::WaitUntilDone(request);
    if (request->Failed()) {
        Log(request->Error());
        co_return;
    }
    std::string cfg = pushcfg::Clean(request->Text());
    std::vector<std::string> fields = pushcfg::Split(cfg);
    // Split returns at least one field even for an empty answer, so fewer than two means there was
    // no comma at all.
    if (fields.size() < 2) {
        Log("push: the configuration has no switch field");
        co_return;
    }
    // Only the exact text "1" switches on. The switch is tested before the field count, so a short
    // "7,0" ends here quietly while "7,1" is logged as incomplete.
    pushOn = fields[1] == "1";
    if (!pushOn) co_return;
    if (fields.size() < 6) {
        Log("push: the configuration has " + std::to_string(fields.size()) + " fields, not 6");
        co_return;
    }
    urlios = fields[2];
    urlandroid = fields[3];
    urlimgcn = fields[4];
    urlimgen = fields[5];
    Log("load cfg");
    Log(cfg);

    // Stays false when nothing is cached or the cache cannot be read, so both cases count as a new
    // version.
    bool sameVersion = false;
    if (kel::files::Exists(localFile))
        if (std::optional<std::string> cached = kel::files::ReadText(localFile))
            sameVersion = GetTVersion(cfg) == GetTVersion(*cached);
    if (!sameVersion) {
        // The configuration is cached before its picture arrives. If that download fails, the
        // version will match next time, but LoadLocalImage notices the missing file and fetches it
        // then.
        kel::files::WriteText(localFile, cfg);
        co_await DownloadTImage(urlimg, CurrentImageName());
    }

    Log("load image");
    co_await kel::WaitSeconds(waitsecond);
    if (!loadNewImg) co_await LoadLocalImage(CurrentImageName());
    ShowPush();
}

kel::Routine XPush::DownloadTImage(std::string folderUrl, std::string name) {
    if (!IsUsableImageName(name, file)) co_return;
    auto request = kel::WebRequest::GetPicture(folderUrl + "/" + kel::web::EncodePathSegment(name));
    co_await kel::WaitUntilDone(request);
    if (request->Failed()) {
        Log("DownloadImage error:" + request->Error());
        co_return;
    }
    // Set as soon as the download succeeds, so a failure to cache does not make TLoadCfg load the
    // picture again.
    loadNewImg = true;
    // Encoding a large picture takes longer than a frame: it runs beside them.
    auto caching = kel::BackgroundJob<std::string>::Start(
        [picture = request->Picture(), target = path + "/" + name]() -> std::string {
            std::string why;
            std::vector<std::uint8_t> jpeg = kel::EncodeJpeg(*picture, kCacheJpegQuality, why);
            // An empty result means there is nothing for the routine to log. A picture that cannot
            // be encoded is reported below and still shown.
            if (jpeg.empty()) return why;
            kel::files::WriteBytes(target, jpeg);  // says so itself when it cannot
            return "";
        });
    co_await kel::WaitUntilDone(caching);
    if (const std::string& why = caching->Result(); !why.empty()) Log("push: cannot cache the picture " + name + ": " + why);
    co_await ShowPicture(request->Picture());
}

kel::Routine XPush::LoadLocalImage(std::string filename) {
    if (!IsUsableImageName(filename, file)) co_return;
    std::string local = path + "/" + filename;
    // The file can be missing although the version matches: an earlier download or write failed,
    // or the language has changed since and only the other language's picture was stored.
    if (!kel::files::Exists(local)) {
        co_await DownloadTImage(urlimg, CurrentImageName());
        co_return;
    }
    std::string address = "file:///" + local;
    Log(address);
    auto request = kel::WebRequest::GetPicture(address);
    co_await kel::WaitUntilDone(request);
    if (request->Failed()) {
        Log(request->Error());
        co_return;
    }
    co_await ShowPicture(request->Picture());
    Log("load imgs end");
}

void XPush::ShowPush() {
    if (pushgo) pushgo->SetActive(pushOn);
}

// Leaves pushOn as it is, so a later ShowPush can bring the panel back.
void XPush::OnClose() {
    if (pushgo) pushgo->SetActive(false);
}

void XPush::OnClick() { kel::Device::OpenURL(urlios); }

// Looks the language up at each call, so a change during the wait counts for the next picture
// chosen. Without a localization table the answer is urlimgen.
std::string XPush::CurrentImageName() const {
    TiaoLocalizationManager* table = kel::InstanceOf<TiaoLocalizationManager>();
    bool chinese = table && table->languageType == LanguageType::chinese;
    return chinese ? urlimgcn : urlimgen;
}

// The panel shows no more pixels than the screen has, and a picture larger
// than that would hold the frame that uploads it (a 4096 x 4096 one for
// about 75 ms): it is made to fit beside the frames first.
kel::Routine XPush::ShowPicture(std::shared_ptr<kel::Texture> picture) {
    const int width = kel::Screen::Width(), height = kel::Screen::Height();
    // One side too large is enough: on a 1080 x 1920 screen a 2000 x 500 picture is fitted, while
    // a 1080 x 1920 one goes straight to SetPicture.
    if (picture && (picture->width > width || picture->height > height)) {
        auto fitting = kel::BackgroundJob<std::shared_ptr<kel::Texture>>::Start(
            [picture, width, height] { return kel::FittedWithin(*picture, width, height); });
        co_await kel::WaitUntilDone(fitting);
        // When fitting yields nothing, the picture is shown at its full size.
        if (fitting->Result()) picture = fitting->Result();
    }
    SetPicture(picture);
}

void XPush::SetPicture(const std::shared_ptr<kel::Texture>& texture) {
    if (MainImg) MainImg->sprite = kel::MakeSprite(texture, {0, 0});
}
