#include "app/Services.h"

#include "app/PlayWatch.h"
#include "app/RunTape.h"
#include "app/TapeBridges.h"
#include "engine/core/Screen.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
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
#if KEL_WITH_JNI
#include "engine/platform/sdk/jni/JniBridge.h"
#endif
#include "src/push/XPush.h"
#include "src/sdk/SdkHelper.h"

namespace {

// mkdtemp replaces the six X's inside pattern's own buffer, so on success pattern is the name of
// the folder just created. With no temporary directory, or when creation fails, the result is
// empty, which the constructor treats as an error.
std::string MakeRunFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "kelvorin-autoplay-XXXXXX").string();
    return !ec && ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

// The file behind --log. RunServices owns it while the file sink keeps a bare pointer to it, so
// the sink has to be removed before this object is destroyed; the destructor's body does that.
// Once the sink is in place, the mutex guards both the file and the broken flag.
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
        // Flushing at every line makes a full disk show up at the line it loses. ferror catches a
        // failure of the writes above, whose own results are not looked at.
        return std::fflush(file) == 0 && !std::ferror(file);
    }
};

namespace {

// Reads errno, so it has to be called straight after the failed open or write, before another call
// can overwrite the reason.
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

// Whether two outputs name one file however written (a relative or an
// absolute path, a link to it): they would write over each other.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ea, eb;
    fs::path pa = fs::weakly_canonical(fs::absolute(a, ea), ea), pb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    return !ea && !eb && pa == pb;
}

#if KEL_WITH_JNI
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
#endif

}  // namespace

RunServices::RunServices(const Options& o) {
    consoleSink_ = kel::log::AddSink([](kel::LogLevel level, std::string_view line) {
        std::FILE* out = level == kel::LogLevel::Error ? stderr : stdout;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    });
    if (!o.replay.empty() && !OpenReplay(o)) return;
    // A recorded run needs its seed, so one is chosen when none was given.
    unsigned long long seed = replayer_ ? replayer_->Header().seed
                              : o.seed  ? *o.seed
                                        : std::random_device{}() * 0x100000001ULL ^ std::random_device{}();
    if (replayer_ || o.seed || !o.record.empty()) kel::Random::Seed(seed);

    if (std::string why; !o.dataDir.empty() && !kel::DataFolder::Set(o.dataDir, &why)) {
        error_ = "kelvorin: cannot use the data folder '" + o.dataDir + "': " + why;
        return;
    }
    // The automatic player and a replay never play in the player's own save.
    if (o.dataDir.empty() && (o.autoplay || replayer_)) {
        runFolder_ = MakeRunFolder();
        if (runFolder_.empty()) {
            error_ = replayer_ ? "kelvorin: no temporary data folder for --replay"
                               : "kelvorin: no temporary data folder for --autoplay (give one with --data-dir)";
            return;
        }
        kel::DataFolder::Set(runFolder_);
    }
    std::string folder = kel::DataFolder::Path();
    // Checked before anything is written: "--log prefs.db" would empty the save,
    // and "--record run --log run" would leave neither a replay nor a log.
    const std::pair<const char*, std::string> outputs[] = {
        {"--log", o.logFile}, {"--screenshot", o.screenshot}, {"--record", o.record}};
    for (const auto& [flag, path] : outputs)
        if (!folder.empty() && !path.empty() && IsKeptByTheGame(path, folder)) {
            error_ = std::string("kelvorin: ") + flag + " '" + path + "' is a file the game keeps in its data folder " +
                     folder + " (the save, the SDK's files, push/): choose another name";
            return;
        }
    // The replay too: it is read already, and a log over it would lose the recording.
    const std::pair<const char*, std::string> files[] = {
        {"--replay", o.replay}, {"--log", o.logFile}, {"--screenshot", o.screenshot}, {"--record", o.record}};
    for (std::size_t i = 0; i < std::size(files); ++i)
        for (std::size_t j = i + 1; j < std::size(files); ++j)
            if (!files[i].second.empty() && !files[j].second.empty() && SameFile(files[i].second, files[j].second)) {
                error_ = std::string("kelvorin: ") + files[i].first + " and " + files[j].first +
                         " name the same file '" + files[j].second + "': choose another name for one";
                return;
            }
    // Before the log and the save: a refused recording writes nothing else.
    if (!o.record.empty()) {
        std::string why;
        recorder_ = RunRecorder::Open(o.record, why);
        if (!recorder_) {
            error_ = why;
            return;
        }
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

    if (!runFolder_.empty() && !replayer_)
        kel::log::Info("autoplay: playing in a fresh data folder, " + runFolder_ +
                       ", removed at exit (--data-dir keeps one)");
    if (replayer_) {
        // The save as the recorded run found it, in memory only.
        kel::Service<kel::PrefStore>::Install(kel::PrefStore::OpenInMemory());
        for (const replay::StoredPref& p : replayer_->Header().prefs)
            p.isInt ? kel::Prefs::SetInt(p.key, p.number) : kel::Prefs::SetString(p.key, p.text);
        std::time_t start = static_cast<std::time_t>(replayer_->Header().startTime);
        kel::Service<kel::Clock>::Install(std::make_unique<kel::Clock>(kel::Clock{[start] { return start; }}));
        clockInstalled_ = true;
        kel::Device::OverrideLanguage(static_cast<kel::SystemLanguage>(replayer_->Header().language));
        kel::Screen::SetSize(replayer_->FirstScreen().x, replayer_->FirstScreen().y);
    } else {
        kel::Service<kel::PrefStore>::Install(folder.empty() ? kel::PrefStore::OpenInMemory()
                                                             : kel::PrefStore::Open(folder));
        if (!o.lang.empty()) kel::Device::OverrideLanguage(kel::LanguageFromFlag(o.lang));
    }
    // The promotion's answer comes from the network: a recorded run plays without it.
    bool taped = replayer_ || !o.record.empty();
    if (!o.record.empty() && o.pushBase != "off")
        kel::log::Info("record: the promotion stays off in a recorded run (its answer comes from the network)");
    XPush::SetServerBase(taped ? std::optional<std::string>("off") : o.pushBase);
    std::unique_ptr<kel::NativeBridge> sdk = MakeSdk(o);
    if (!o.record.empty()) {
        if (!OpenRecording(o, seed, *sdk)) return;
        // Around the SDK in use, so every answer is heard.
        RunRecorder* recorder = recorder_.get();
        sdk = std::make_unique<RecordingBridge>(
            std::move(sdk), [recorder](const std::string& text, bool failed) { recorder->Answered(text, failed); });
        PlayWatch::heard = [recorder](const std::string& line) { recorder->Heard(line); };
    }
    kel::Service<kel::NativeBridge>::Install(std::move(sdk));
}

bool RunServices::OpenReplay(const Options& o) {
    replay::ReadResult read = replay::ReadFile(o.replay);
    if (!read.recording) {
        error_ = "kelvorin: cannot replay '" + o.replay + "': " + read.error;
        return false;
    }
    replayer_ = std::make_unique<RunReplayer>(std::move(*read.recording));
    const replay::RunHeader& h = replayer_->Header();
    kel::log::Info("replay: " + o.replay + ", recorded by " + h.build + ", seed " + std::to_string(h.seed) + ", " +
                   std::to_string(replayer_->Frames()) + " frames");
    return true;
}

// The recorded run's own: what it found, written before its first frame.
bool RunServices::OpenRecording(const Options& o, unsigned long long seed, kel::NativeBridge& sdk) {
    replay::RunHeader header;
    header.build = replay::BuildLabel();
    header.seed = seed;
    header.language = static_cast<int>(kel::Device::GetSystemLanguage());
    header.startTime = kel::Device::Now();
    header.screen = o.headless ? glm::ivec2(kel::Screen::Width(), kel::Screen::Height()) : o.windowSize;
    // The kind in use: a jni SDK that could not start is none.
    bool desktop = dynamic_cast<kel::DesktopSdk*>(&sdk) != nullptr;
    header.sdk = desktop ? "desktop" : dynamic_cast<kel::NoneSdk*>(&sdk) ? "none" : "jni";
    header.adsFill = !o.sdkNoFill;
    header.adViews = !o.headless && desktop;
    for (kel::PrefEntry& e : kel::Prefs::Get().Entries())
        header.prefs.push_back({std::move(e.key), e.isInt, e.number, std::move(e.text)});
    std::string why;
    if (recorder_->Start(header, why)) return true;
    error_ = why;
    return false;
}

std::unique_ptr<kel::NativeBridge> RunServices::MakeSdk(const Options& o) {
    if (replayer_) {
        const replay::RunHeader& h = replayer_->Header();
        RunReplayer* replayer = replayer_.get();
        PlayWatch::heard = [replayer](const std::string& line) { replayer->Heard(line); };
        return std::make_unique<ReplayBridge>(ReplayBridge::StandIn(h.sdk, h.adsFill),
                                              [replayer] { return replayer->NextAnswer(); });
    }
    if (o.sdk == "desktop") return std::make_unique<kel::DesktopSdk>(kel::DesktopSdk::Settings{!o.sdkNoFill});
#if KEL_WITH_JNI
    if (o.sdk != "jni") return std::make_unique<kel::NoneSdk>();
#if defined(__ANDROID__)
    // The app's own classes, through its activity's class loader, in its VM.
    try {
        return kel::JniBridge::ForThisApp();
    } catch (const std::exception& ex) {
        kel::log::Error(std::string("jni SDK unavailable: ") + ex.what());
        return std::make_unique<kel::NoneSdk>();
    }
#else
    std::string problem;
    std::string classPath = JniClassPath(o, problem);
    if (!problem.empty()) kel::log::Error(problem);
    std::string engineClasses = kel::JniBridge::EngineClassPath();
    try {
        return std::make_unique<kel::JniBridge>(classPath, engineClasses);
    } catch (const std::exception& ex) {
        // The game plays on without the SDK, as on a device without it.
        kel::log::Error("jni SDK unavailable (the engine's Java classes from " + engineClasses +
                        ", else KELVORIN_ENGINE_CLASSPATH): " + ex.what());
        return std::make_unique<kel::NoneSdk>();
    }
#endif
#else
    return std::make_unique<kel::NoneSdk>();  // no Java VM here (the browser)
#endif
}

RunServices::~RunServices() {
    PlayWatch::heard = nullptr;
    recorder_.reset();  // before the SDK it hears
    kel::Service<kel::NativeBridge>::Install(nullptr);
    if (clockInstalled_) kel::Service<kel::Clock>::Install(nullptr);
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
