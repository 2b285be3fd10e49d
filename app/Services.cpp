#include "app/Services.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "app/desktop_sdk/DesktopSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/NoneSdk.h"
#include "engine/platform/PrefStore.h"
#include "engine/platform/jni/JniBridge.h"
#include "src/push/XPush.h"

namespace {

std::string MakeRunFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "kelvorin-autoplay-XXXXXX").string();
    return !ec && ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

struct RunServices::LogFile {
    std::FILE* file = nullptr;
    std::mutex mutex;
    ~LogFile() {
        if (file) std::fclose(file);
    }
};

RunServices::RunServices(const Options& o) {
    consoleSink_ = kel::log::AddSink([](kel::LogLevel level, std::string_view line) {
        std::FILE* out = level == kel::LogLevel::Error ? stderr : stdout;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    });
    if (!o.logFile.empty()) {
        logFile_ = std::make_unique<LogFile>();
        logFile_->file = std::fopen(o.logFile.c_str(), "w");
        if (!logFile_->file) {
            error_ = "kelvorin: cannot write the log file '" + o.logFile + "'";
            return;
        }
        fileSink_ = kel::log::AddSink([f = logFile_.get()](kel::LogLevel level, std::string_view line) {
            std::lock_guard lock(f->mutex);
            if (level == kel::LogLevel::Error) std::fputs("ERROR ", f->file);
            std::fwrite(line.data(), 1, line.size(), f->file);
            std::fputc('\n', f->file);
            std::fflush(f->file);
        });
    }

    if (o.seed) kel::Random::Seed(*o.seed);

    if (!o.dataDir.empty() && !kel::DataFolder::Set(o.dataDir)) {
        error_ = "kelvorin: cannot use the data folder '" + o.dataDir + "'";
        return;
    }
    // The automatic player never plays in the player's own save.
    if (o.dataDir.empty() && o.autoplay) {
        runFolder_ = MakeRunFolder();
        if (runFolder_.empty()) {
            error_ = "kelvorin: no temporary data folder for --autoplay (give one with --data-dir)";
            return;
        }
        kel::DataFolder::Set(runFolder_);
        kel::log::Info("autoplay: playing in a fresh data folder, " + runFolder_ +
                       ", removed at exit (--data-dir keeps one)");
    }
    std::string folder = kel::DataFolder::Path();
    kel::Prefs::Install(folder.empty() ? kel::PrefStore::OpenInMemory() : kel::PrefStore::Open(folder));

    if (!o.lang.empty()) kel::Device::OverrideLanguage(kel::LanguageFromFlag(o.lang));
    XPush::SetServerBase(o.pushBase);

    if (o.sdk == "desktop") {
        kel::InstallNativeBridge(std::make_unique<kel::DesktopSdk>(kel::DesktopSdk::Settings{!o.sdkNoFill}));
    } else if (o.sdk == "jni") {
        std::string classPath = o.sdkClasspath;
        if (classPath.empty())
            if (const char* env = std::getenv("KELVORIN_SDK_CLASSPATH")) classPath = env;
        try {
            kel::InstallNativeBridge(std::make_unique<kel::JniBridge>(classPath));
        } catch (const std::exception& ex) {
            // The game plays on without the SDK, as on a device without it.
            kel::log::Error(std::string("jni SDK unavailable: ") + ex.what());
            kel::InstallNativeBridge(std::make_unique<kel::NoneSdk>());
        }
    } else {
        kel::InstallNativeBridge(std::make_unique<kel::NoneSdk>());
    }
}

RunServices::~RunServices() {
    kel::InstallNativeBridge(nullptr);
    kel::Prefs::Install(nullptr);
    if (!runFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(runFolder_, ec);
    }
    if (fileSink_) kel::log::RemoveSink(fileSink_);
    if (consoleSink_) kel::log::RemoveSink(consoleSink_);
}
