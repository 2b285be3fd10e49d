#pragma once
// The renderer of headless runs: it joins the frame where a real renderer
// would and draws nothing, so a headless frame runs the same phases.
#include "engine/core/Engine.h"

namespace kel {

class NullRenderer final : public EngineSystem {};

}  // namespace kel
