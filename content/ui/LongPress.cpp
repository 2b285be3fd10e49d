#include "content/ui/LongPress.h"

#include <string>

#include "engine/core/LogFailure.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace content {

void LongPress::Update() {
    if (!button) return;
    if (!button->IsPressed()) {
        // The release that ends a long press has been and gone: taps click again.
        if (fired_) button->interactable = true;
        heldFor_ = 0;
        fired_ = false;
        return;
    }
    heldFor_ += kel::Time::UnscaledDeltaTime();
    if (fired_ || heldFor_ < seconds) return;
    fired_ = true;
    button->interactable = false;  // the release is no tap
    if (held) kel::LogFailure(held, [] { return std::string("Exception in a long press"); });
}

}  // namespace content
