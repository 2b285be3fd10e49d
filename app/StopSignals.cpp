#include "app/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t g_stop = 0;

// The loop looks at the flag between frames, so a stop takes at most one
// frame; the same signal twice (a kill sent to the process and to its group)
// still stops it once. A closed pipe stays closed: the lines written to it on
// the way out are dropped.
void OnStopSignal(int signal) {
    g_stop = 1;
    if (signal == SIGPIPE) std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

void CatchStopSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGPIPE}) std::signal(signal, OnStopSignal);
}

bool StopRequested() { return g_stop != 0; }

void IgnoreClosedPipes() { std::signal(SIGPIPE, SIG_IGN); }
