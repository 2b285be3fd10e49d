#pragma once
// Carries rewarded-video results back to whoever asked for one.
//
// A requester adds its handler to adsIncentCallBack, sets adType to its
// purpose, then asks SdkHelper for the video. Every result reaches every
// handler in the order they were added; a handler whose purpose matches
// adType acts and removes itself, the others return at once and stay.
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "src/sdk/AdType.h"

class TADManager final : public kel::Behaviour {
public:
    static TADManager* Instance;

    kel::Action<const std::string&> adsIncentCallBack;
    AdType adType = AdType::none;  // never reset: the purpose of the last request

private:
    void OnCreate() override;
    void OnDestroy() override;
};
