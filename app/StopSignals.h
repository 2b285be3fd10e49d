#pragma once
// Ctrl-C, a kill (SIGTERM) or a reader that went away (SIGPIPE) end a headless
// run between two frames, as its frame limit would: the run's temporary folders
// are removed and the store is closed. A windowed run hears of SIGINT and
// SIGTERM through SDL, and plays on when its reader goes away (the lines
// written to the closed pipe are dropped): the player is still at the window.
void CatchStopSignals();
bool StopRequested();
void IgnoreClosedPipes();
