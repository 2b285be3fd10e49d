#pragma once
// What the last rewarded video was requested for.
enum class AdType : int { none = 0, relife = 1, Unlock = 2 };
