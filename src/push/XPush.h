#pragma once
// XPush: the cross-promotion panel. It fetches a one-line configuration from
// the push server, keeps the promoted app's picture cached per configuration
// version, and shows the panel (`pushgo`) once if the switch is on.
//
// Order: Start sets Instance, hides the panel, works out the addresses and
// starts TLoadCfg: download the configuration → on a new version (or none
// cached) cache it and download the current picture (stored as JPEG under its
// own name) → log "load image" and pause `waitsecond` of scaled time → load the
// cached picture unless one was downloaded in this run → ShowPush. A picture
// larger than the screen is shown made to fit it (the cache keeps it whole). Failures
// write a log line and carry on or end the routine; nothing is thrown.
// The panel's controls call OnClick (open `urlios`) and OnClose.
//
// The server's base address is process-wide: the app sets it from --push-base.
// A process that never sets it (tests, tools) has the promotion off, so it
// never reaches any server.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Services.h"

namespace kel {
class Image;
class SceneObject;
class Texture;
}  // namespace kel

// Service<PushAddress> (engine/core/Services.h): where the push server is;
// XPush::SetServerBase installs it from the flag. None installed: promotion off.
struct PushAddress {
    std::string base;
};

class XPush final : public kel::Behaviour {
public:
    static XPush* Instance;

    static constexpr const char* DEFAULT_PUSH_BASE = "https://push.kelvorin.example";
    // The --push-base flag (PushServer.h): unset gives DEFAULT_PUSH_BASE; "off",
    // "" or an address of no accepted form turns the promotion off.
    static void SetServerBase(const std::optional<std::string>& flag);
    static std::string ServerBase();  // "" while the promotion is off

    kel::Image* MainImg = nullptr;      // the panel's picture
    std::string key = "kelvorin";       // this app's name on the push server
    float waitsecond = 1.0f;            // pause before the cached picture and the panel
    kel::SceneObject* pushgo = nullptr; // the panel

    // Shows the panel when the switch was on, hides it otherwise.
    void ShowPush();
    void OnClose();
    void OnClick();

    // Field 0 of a configuration text.
    static std::string GetTVersion(const std::string& cfg);

private:
    std::string file;        // key + ".csv"
    std::string localFile;   // the cached configuration, in path
    std::string path;        // the push folder of the data folder: the cached configuration and pictures
    std::string urlimg;      // the server's picture folder
    std::string url;         // the configuration's address
    std::string urlios;
    std::string urlandroid;  // carried by the configuration, never opened
    std::string urlimgcn;    // the picture's file name for Chinese
    std::string urlimgen;    // for every other language
    bool loadNewImg = false; // a picture was downloaded in this run
    bool pushOn = true;

    void Start() override;
    void OnDestroy() override;

    void LoadFile();
    kel::Routine TLoadCfg();
    kel::Routine DownloadTImage(std::string url, std::string name);
    kel::Routine LoadLocalImage(std::string filename);
    kel::Routine ShowPicture(std::shared_ptr<kel::Texture> picture);

    std::string CurrentImageName() const;
    void SetPicture(const std::shared_ptr<kel::Texture>& texture);
};
