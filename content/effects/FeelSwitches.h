#pragma once
// The one place that says which of the play feedback may move or flash the
// screen: a setting for players who want less motion turns these off, and
// every effect that shakes, flashes or eases the view asks here first.
namespace content {

struct FeelSwitches {
    bool shake = true;    // the camera's shake at a smash and a death
    bool flashes = true;  // the smash's white flash, the death's red edges
    bool cameraEase = true;  // the follow's damping and the landing's give
};

// Read at each effect's start, so a change takes effect with the next one.
FeelSwitches& Feel();
// Sets the switches from the player's comfort settings (content/common/Comfort.h).
void FeelFromComfort();

}  // namespace content
