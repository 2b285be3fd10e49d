#pragma once
#include "app/Options.h"

class RunRecorder;
class RunReplayer;

// Runs the game from the boot scene until the flags say stop (or the replay
// ends); returns the exit code. A recorder or replayer, when given, sees every frame.
int RunGame(const Options& options, RunRecorder* recorder = nullptr, RunReplayer* replayer = nullptr);
