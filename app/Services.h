#pragma once
// Sets up the platform services a run needs from its flags: log sinks, the
// random seed, the data folder, the preference store, the language and the SDK.
#include <memory>
#include <string>

#include "app/Options.h"

class RunServices {
public:
    explicit RunServices(const Options& options);
    ~RunServices();
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::string error_;
    std::string runFolder_;  // a temporary data folder of this run, removed at exit
    int consoleSink_ = 0;
    int fileSink_ = 0;
    struct LogFile;
    std::unique_ptr<LogFile> logFile_;
};
