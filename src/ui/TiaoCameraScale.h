#pragma once
// TiaoCameraScale: when it first runs, fits the orthographic camera on its
// object to the screen: half a view height of 11 world units on the one
// special screen (see ScreenFit.h), 9 everywhere else. The aspect ratio is
// logged first. Later screen changes are not followed.
#include "engine/core/Behaviour.h"

class TiaoCameraScale final : public kel::Behaviour {
private:
    void Start() override;
};
