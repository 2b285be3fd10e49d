/*
 * Smooths the unscaled frame time in Update and draws it as text in OnOverlay, which shows
 * whatever Update last stored. OnCreate decides which copy survives a second creation. A copy
 * marked destroyed is skipped by both per-frame methods.
 */
#include "src/ui/FrameTimeReadout.h"

#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Overlay.h"

FrameTimeReadout* FrameTimeReadout::Instance = nullptr;

namespace {

constexpr float kSmoothing = 0.1f;
constexpr int kTargetFrameRate = 600;

// Rounded half away from zero, as the readout's number format does.
std::string OneDecimal(double value) {
    // Rounding to whole tenths first lets a carry reach the integer part: 9.96 becomes 100 tenths,
    // then "10.0".
    long long tenths = std::llround(value * 10.0);
    return std::to_string(tenths / 10) + "." + std::to_string(std::llabs(tenths % 10));
}

}  // namespace

void FrameTimeReadout::OnCreate() {
    if (status) {
        if (Instance && Instance != this) {
            kel::Destroy(&Object());
        } else {
            Instance = this;
            kel::KeepAlive(&Object());
        }
    }
    kel::Time::SetTargetFrameRate(kTargetFrameRate);
}

void FrameTimeReadout::OnDestroy() {
    // A surplus copy going away must leave the survivor registered.
    if (Instance == this) Instance = nullptr;
}

void FrameTimeReadout::Update() {
    if (!status || Object().IsDestroyed()) return;
    // Moves a tenth of the way to the newest frame: from 0, a 0.02 s frame gives 0.002, so early
    // readings run low.
    deltaTime += (kel::Time::UnscaledDeltaTime() - deltaTime) * kSmoothing;
}

void FrameTimeReadout::OnOverlay() {
    // A second copy waiting for its end-of-frame destroy draws nothing.
    if (!status || Object().IsDestroyed()) return;
    int w = kel::Screen::Width(), h = kel::Screen::Height();
    kel::overlay::LabelStyle style;
    style.alignment = kel::Alignment::UpperLeft;
    style.fontSize = h * 6 / 100;
    style.color = kel::Color{0, 0, 0.5f, 1};
    kel::overlay::Label(kel::Rect{0, 0, static_cast<float>(w), static_cast<float>(h * 2 / 100)},
                        ReadoutText(deltaTime), style);
}

std::string FrameTimeReadout::ReadoutText(float dt) {
    std::string rate = dt > 0 ? std::to_string(std::llround(1.0 / dt)) : std::string("--");
    return OneDecimal(static_cast<double>(dt) * 1000.0) + " ms (" + rate + " fps)";
}
