/*
 * Runs the click handlers only while the button is interactable and enabled.
 */
#include "engine/ui/Button.h"

namespace kel {

void Button::Click() {
    if (interactable && IsEnabled()) onClick.Invoke();
}

}  // namespace kel
