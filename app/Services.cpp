#include "app/Services.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "engine/platform/sdk/desktop/DesktopSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/core/LogText.h"
#include "engine/platform/Device.h"
#include "engine/platform/sdk/NativeBridge.h"
#include "engine/platform/sdk/none/NoneSdk.h"
#include "engine/platform/PrefStore.h"
#include "engine/platform/sdk/jni/JniBridge.h"
#include "src/push/XPush.h"
#include "src/sdk/SdkHelper.h"

namespace {

std::string MakeRunFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "kelvorin-autoplay-XXXXXX").string();
    return !ec && ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

struct RunServices::LogFile {
    std::string path;
    std::FILE* file = nullptr;
    std::mutex mutex;
    bool broken = false;  // a write failed; said once on stderr
    ~LogFile() {
        if (file) std::fclose(file);
    }
    // One line written through to the device; false when it did not get there.
    bool Write(std::string_view prefix, std::string_view line) {
        std::fwrite(prefix.data(), 1, prefix.size(), file);
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
        return std::fflush(file) == 0 && !std::ferror(file);
    }
};

namespace {

std::string CannotWrite(const std::string& path) {
    return "kelvorin: cannot write the log file '" + path + "': " + std::strerror(errno);
}

// True when path, links followed, names the folder or a file anywhere below it.
// Whether `path` names a file the game itself keeps in `folder`: the save, its
// journal, lock and set-aside copies, the stand-in SDK's files, or anything
// under push/. Other files there are the user's to write.
bool IsKeptByTheGame(const std::string& path, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
    fs::path dir = fs::weakly_canonical(folder, ec);
    if (ec || dir.empty()) return false;
    fs::path inside = file.lexically_relative(dir);
    if (inside.empty() || *inside.begin() == "..") return false;
    if (inside == ".") return true;  // the folder itself
    const std::string first = inside.begin()->string();
    if (first == "push") return true;
    for (std::string_view kept : {"prefs.db", "leaderboard.db", "analytics.jsonl"})
        if (first == kept || (first.starts_with(kept) && (first[kept.size()] == '-' || first[kept.size()] == '.')))
            return true;
    return false;
}

// The SDK's class path from the flag, else the variable, and what is wrong with
// it ("" when every entry is there).
std::string JniClassPath(const Options& o, std::string& problem) {
    std::string source = "--sdk-classpath";
    std::string classPath = o.sdkClasspath;
    if (classPath.empty()) {
        source = "KELVORIN_SDK_CLASSPATH";
        if (const char* env = std::getenv("KELVORIN_SDK_CLASSPATH")) classPath = env;
    }
    if (classPath.empty()) {
        problem = "jni SDK: no class path for " + std::string(SdkHelper::SDK_JAVA_CLASS) +
                  ": give --sdk-classpath DIR or set KELVORIN_SDK_CLASSPATH; every SDK call will fail";
        return classPath;
    }
    std::size_t from = 0;
    while (from <= classPath.size()) {
        std::size_t to = std::min(classPath.find(':', from), classPath.size());
        std::string entry = classPath.substr(from, to - from);
        std::error_code error;
        if (!entry.empty() && !std::filesystem::exists(entry, error)) {
            problem = "jni SDK: the class path entry '" + kel::OneLineForLog(entry) + "' (from " + source +
                      ") does not exist; every SDK call will fail";
            break;
        }
        from = to + 1;
    }
    return classPath;
}

}  // namespace

RunServices::RunServices(const Options& o) {
    consoleSink_ = kel::log::AddSink([](kel::LogLevel level, std::string_view line) {
        std::FILE* out = level == kel::LogLevel::Error ? stderr : stdout;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    });
    if (o.seed) kel::Random::Seed(*o.seed);

    if (std::string why; !o.dataDir.empty() && !kel::DataFolder::Set(o.dataDir, &why)) {
        error_ = "kelvorin: cannot use the data folder '" + o.dataDir + "': " + why;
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
    }
    std::string folder = kel::DataFolder::Path();
    // Checked before anything is written: "--log prefs.db" would empty the save.
    for (const auto& [flag, path] : {std::pair{"--log", o.logFile}, std::pair{"--screenshot", o.screenshot}})
        if (!folder.empty() && !path.empty() && IsKeptByTheGame(path, folder)) {
            error_ = std::string("kelvorin: ") + flag + " '" + path + "' is a file the game keeps in its data folder " +
                     folder + " (the save, the SDK's files, push/): choose another name";
            return;
        }
    if (!o.logFile.empty()) {
        logFile_ = std::make_unique<LogFile>();
        logFile_->path = o.logFile;
        logFile_->file = std::fopen(o.logFile.c_str(), "w");
        // A first line proves the device takes it (a full one accepts the open).
        if (!logFile_->file || !logFile_->Write("", "kelvorin log")) {
            error_ = CannotWrite(o.logFile);
            return;
        }
        fileSink_ = kel::log::AddSink([f = logFile_.get()](kel::LogLevel level, std::string_view line) {
            std::lock_guard lock(f->mutex);
            if (f->broken || f->Write(level == kel::LogLevel::Error ? "ERROR " : "", line)) return;
            f->broken = true;
            std::fprintf(stderr, "%s; the log goes on here only\n", CannotWrite(f->path).c_str());
        });
    }

    if (!runFolder_.empty())
        kel::log::Info("autoplay: playing in a fresh data folder, " + runFolder_ +
                       ", removed at exit (--data-dir keeps one)");
    kel::Service<kel::PrefStore>::Install(folder.empty() ? kel::PrefStore::OpenInMemory() : kel::PrefStore::Open(folder));

    if (!o.lang.empty()) kel::Device::OverrideLanguage(kel::LanguageFromFlag(o.lang));
    XPush::SetServerBase(o.pushBase);

    if (o.sdk == "desktop") {
        kel::Service<kel::NativeBridge>::Install(std::make_unique<kel::DesktopSdk>(kel::DesktopSdk::Settings{!o.sdkNoFill}));
    } else if (o.sdk == "jni") {
        std::string problem;
        std::string classPath = JniClassPath(o, problem);
        if (!problem.empty()) kel::log::Error(problem);
        std::string engineClasses = kel::JniBridge::EngineClassPath();
        try {
            kel::Service<kel::NativeBridge>::Install(std::make_unique<kel::JniBridge>(classPath, engineClasses));
        } catch (const std::exception& ex) {
            // The game plays on without the SDK, as on a device without it.
            kel::log::Error("jni SDK unavailable (the engine's Java classes from " + engineClasses +
                            ", else KELVORIN_ENGINE_CLASSPATH): " + ex.what());
            kel::Service<kel::NativeBridge>::Install(std::make_unique<kel::NoneSdk>());
        }
    } else {
        kel::Service<kel::NativeBridge>::Install(std::make_unique<kel::NoneSdk>());
    }
}

RunServices::~RunServices() {
    kel::Service<kel::NativeBridge>::Install(nullptr);
    kel::Service<kel::PrefStore>::Install(nullptr);
    // Folders of this run only: nobody would ever read them again.
    for (const std::string& folder : {runFolder_, kel::DataFolder::MadeForThisRun()})
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    if (fileSink_) kel::log::RemoveSink(fileSink_);
    if (consoleSink_) kel::log::RemoveSink(consoleSink_);
}
