// Any stored text as "playeritem" and as "loninTime": decoding never fails and
// reads back its own encoding; the login-day rule always stores today's date
// and gives the count the rule names (stored counts are used as found, but
// one below 1 is no run of days).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/PrefStore.h"
#include "src/data/TGameData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kel::log::AddSink([](kel::LogLevel, std::string_view) {});  // keep the fuzzer's output readable
    kel::Service<kel::PrefStore>::Install(kel::PrefStore::OpenInMemory());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(bytes), size);

    std::vector<int> items = TGameData::DecodePlayerItems(text);
    if (TGameData::DecodePlayerItems(TGameData::EncodePlayerItems(items)) != items) std::abort();

    // The first bytes choose the day and the stored count; the rest is the stored date.
    std::uint32_t day = 0;
    std::int32_t count = 0;
    if (size >= 8) {
        std::memcpy(&day, bytes, 4);
        std::memcpy(&count, bytes + 4, 4);
        text.erase(0, 8);
    }
    std::time_t now = static_cast<std::time_t>(day % 3000000) * 86400;  // 1970 to about 10000
    kel::Service<kel::Clock>::Install(std::make_unique<kel::Clock>(kel::Clock{[now] { return now; }}));
    kel::Date today = kel::Device::Today();
    if (!kel::IsValidDate(today)) return 0;  // beyond the calendar's range

    TGameData data;
    data.LoninTime(text);
    data.LoginCount(count);
    std::optional<kel::Date> last = kel::ParseDate(text);
    // A count below 1 is no run of days: the day after it starts a run at 1.
    int expected = 1;
    if (last && *last == today) expected = count;
    if (last && *last == today.AddDays(-1)) expected = count < 1 ? 1 : count == INT32_MAX ? count : count + 1;
    if (data.CalcLogin() != expected) std::abort();
    if (kel::Prefs::GetString("loninTime", "") != kel::FormatShortDate(today)) std::abort();
    if (kel::ParseDate(data.LoninTime()) != today) std::abort();
    return 0;
}
