#pragma once
#include "app/Options.h"

// Runs the game from the boot scene until the flags say stop; returns the exit code.
int RunGame(const Options& options);
