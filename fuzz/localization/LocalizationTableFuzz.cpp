// Any text as the localization table: the reading stops at a failure with one
// error line, never crashes, and every key it stored can be looked up again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "src/localization/TiaoLocalizationManager.h"

namespace {
int g_errors = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kel::Device::OverrideLanguage(kel::SystemLanguage::Chinese);
    kel::log::AddSink([](kel::LogLevel level, std::string_view) { g_errors += level == kel::LogLevel::Error; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string table(reinterpret_cast<const char*>(bytes), size);
    g_errors = 0;
    TiaoLocalizationManager manager;
    manager.LoadTData(table);
    if (g_errors > 1) std::abort();  // one failure line at most

    for (const auto& [language, texts] : manager.dicLanguage) {
        for (const auto& [key, text] : texts) {
            // Stored keys are normalized, so they find themselves in their own column.
            if (language == manager.languageType && !text.empty() && manager.GetTiaoValue(key) != text) std::abort();
            manager.GetTiaoValue(" " + key + "\t");
        }
    }
    manager.GetTiaoValue(table);
    return 0;
}
