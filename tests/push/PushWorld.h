#pragma once
// A running engine with the push panel as content builds it, talking to a
// loopback server of the test's own: the data folder on a fresh temp folder,
// store links recorded instead of opened, the log captured. Everything is
// put back when the world goes, engine first.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/ui/PushPanel.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebTransfers.h"
#include "engine/ui/Image.h"
#include "src/localization/TiaoLocalizationManager.h"
#include "src/push/XPush.h"
#include "shared/GameWorld.h"
#include "shared/LoopbackServer.h"
#include "shared/World.h"

namespace pushtest {

inline constexpr const char* kCfgPath = "/game/push/push-kelvorin.csv";
inline constexpr const char* kImgFolder = "/game/push/img/";

// A table with both columns the game needs and no rows.
inline constexpr const char* kEmptyTable = "0\n1\nmark,key,english,chinese\n3\n";

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class PushWorld : public gametest::World {
public:
    PushWorld() {
        kel::DataFolder::Set(data.string());
        std::filesystem::create_directories(pushFiles);
        XPush::SetServerBase(server.Base());
        kel::Service<kel::UrlOpener>::Install(std::make_unique<kel::UrlOpener>(kel::UrlOpener{[this](const std::string& address) {
            opened.push_back(address);
            return true;
        }}));
    }
    ~PushWorld() {
        Stop();
        XPush::SetServerBase(std::string("off"));
        kel::WebRequest::SetTimeouts({});
        kel::Service<kel::UrlOpener>::Install(nullptr);
        kel::Device::OverrideLanguage(std::nullopt);
        kel::DataFolder::Reset();
    }

    // The push panel in a scene of its own beside a localization table; the
    // device's language decides the table's language unless it is Other.
    XPush* Open(LanguageType preset = LanguageType::english, kel::SystemLanguage device = kel::SystemLanguage::Other) {
        kel::Device::OverrideLanguage(device);
        kel::scenes::Register("push-test", [preset](kel::Scene& scene) {
            auto* table = scene.CreateObject("TiaoLocalizationManager")->AddComponent<TiaoLocalizationManager>();
            table->data = std::string(kEmptyTable);
            table->languageType = preset;
            content::BuildPushPanel(scene);
        });
        engine->LoadSceneNow("push-test");
        push = engine->KeepAliveScene().FindRoot("PushCanvas")->GetComponent<XPush>();
        placeholder = push->MainImg->sprite;
        return push;
    }

    // A configuration line as the server sends it; version and picture names vary.
    void ServeCfg(const std::string& text) { server.Set(kCfgPath, Ok(text)); }
    void ServeImage(const std::string& name, Answer answer) { server.Set(kImgFolder + name, std::move(answer)); }

    std::size_t InFlight() const {
        auto* transfers = engine->GetSystem<kel::WebTransfers>();
        return transfers ? transfers->InFlight() : 0;
    }

    // Steps frames (the server answers in real time, so each frame also yields
    // a moment) until pred holds; false if it never did within the cap.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 60000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return pred();
    }
    // Until nothing has been in flight for two seconds of frames: longer than
    // the pause between the configuration and the picture, so the routine is over.
    bool Settle() {
        int quiet = 0;
        return StepUntil([&] { return (quiet = InFlight() == 0 ? quiet + 1 : 0) > 120; });
    }

    bool PanelShown() const { return push->pushgo->ActiveSelf(); }
    const std::shared_ptr<kel::Sprite>& Picture() const { return push->MainImg->sprite; }

    gametest::ScratchFolder scratch;
    std::filesystem::path data = std::filesystem::path(scratch.Path()) / "data";
    std::filesystem::path pushFiles = data / "push";  // where the server's files go
    LoopbackServer server;
    std::vector<std::string> opened;
    XPush* push = nullptr;
    std::shared_ptr<kel::Sprite> placeholder;  // MainImg's picture as the scene set it
};

}  // namespace pushtest
