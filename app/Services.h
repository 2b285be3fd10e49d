#pragma once
// Sets up the platform services a run needs from its flags: log sinks, the
// random seed, the data folder, the preference store, the language and the SDK.
// A recorded run (--record) opens its file here, once the store and the SDK
// are there to describe; a replay (--replay) reads its file first and sets
// every one of them up as the recorded run found it: the seed, the language,
// the day, the save (in memory: a replay never touches the player's), the
// SDK (ReplayBridge) and a data folder of its own, removed at exit.
#include <memory>
#include <string>

#include "app/Options.h"

namespace kel {
class NativeBridge;
}
class RunRecorder;
class RunReplayer;

class RunServices {
public:
    explicit RunServices(const Options& options);
    ~RunServices();
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    RunRecorder* Recorder() const { return recorder_.get(); }
    RunReplayer* Replayer() const { return replayer_.get(); }

private:
    std::string error_;
    std::string runFolder_;  // a temporary data folder of this run, removed at exit
    int consoleSink_ = 0;
    int fileSink_ = 0;
    struct LogFile;
    std::unique_ptr<LogFile> logFile_;
    std::unique_ptr<RunReplayer> replayer_;
    std::unique_ptr<RunRecorder> recorder_;
    bool clockInstalled_ = false;

    bool OpenReplay(const Options& o);
    std::unique_ptr<kel::NativeBridge> MakeSdk(const Options& o);
    bool OpenRecording(const Options& o, unsigned long long seed, kel::NativeBridge& sdk);
};
