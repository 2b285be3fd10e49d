#pragma once
// TiaoLocalizationText: shows the current language's text of `key` in the
// text label on the same object. When it is first enabled or run it finds the
// label (an empty key takes the label's own text as the key) and localizes;
// every enabling localizes again, so panels shown anew refresh their labels.
#include <string>

#include "engine/core/Behaviour.h"

namespace kel {
class Text;
}

class TiaoLocalizationText final : public kel::Behaviour {
public:
    std::string key;  // empty: the label's text in the scene is the key

    // Nothing without a label or a localization table; an empty key clears the label.
    void Localize();

private:
    void Start() override;
    void OnEnable() override;
    void FindLabel();

    kel::Text* text = nullptr;
};
