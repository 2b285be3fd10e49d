// SDKCallApp on arbitrary text, delivered as the SDK's messages are: through
// the engine's message queue to a bridge with an ad manager and a subscriber.
// Unknown names must end as error lines, never escape or crash, and a result
// handed on never holds a "|".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/sdk/none/NoneSdk.h"
#include "shared/SdkScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int quiet = [] {
        kel::Service<kel::NativeBridge>::Install(std::make_unique<kel::NoneSdk>());
        return kel::log::AddSink([](kel::LogLevel, std::string_view) {});
    }();
    (void)quiet;

    std::string text(reinterpret_cast<const char*>(data), size);
    sdktest::SdkScene scene;
    kel::ActionOwner subscriber;
    scene.ads->adsIncentCallBack.Add(&subscriber, [](const std::string& resoult) {
        if (resoult.find('|') != std::string::npos) std::abort();
    });
    sdktest::Requester* shop = scene.AddRequester(AdType::Unlock);
    shop->Request();  // no SDK: fails at once, and the shop leaves

    scene.Receive(text);
    // Called directly, only an unknown name may throw, and only invalid_argument.
    try {
        scene.sdk->SDKCallApp(text);
    } catch (const std::invalid_argument&) {
    }
    scene.runner->Step(2);
    return 0;
}
