#pragma once
// The "Best" caption under the best score on the start screen: shown only
// when there is a best to caption, as a first game's bare 0 reads better alone.
// The best changes only in play, and the start screen comes back only with a
// reload, so looking once at the start is enough.
#include "engine/core/Behaviour.h"

namespace content {

class BestCaption final : public kel::Behaviour {
private:
    void Start() override;
};

}  // namespace content
