// Any text as the push server's configuration: cleaning leaves no line break
// and no blank at either end (and changes nothing the second time), the fields
// join back into the cleaned text, and the version is the first field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "src/push/PushConfig.h"
#include "src/push/XPush.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string downloaded(reinterpret_cast<const char*>(bytes), size);
    std::string cfg = pushcfg::Clean(downloaded);
    Check(cfg.find_first_of("\r\n") == std::string::npos);
    Check(cfg.empty() || (!IsBlank(cfg.front()) && !IsBlank(cfg.back())));
    Check(pushcfg::Clean(cfg) == cfg);

    std::vector<std::string> fields = pushcfg::Split(cfg);
    Check(fields.size() == static_cast<std::size_t>(std::count(cfg.begin(), cfg.end(), ',')) + 1);
    std::string joined = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i) joined += "," + fields[i];
    Check(joined == cfg);
    Check(pushcfg::Version(cfg) == fields[0]);
    Check(XPush::GetTVersion(downloaded) == pushcfg::Split(downloaded)[0]);
    return 0;
}
