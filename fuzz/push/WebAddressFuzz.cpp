// Any text as a web address: the parser refuses it with a reason or gives
// parts that hold no blank, control character, '@' or backslash, a port in
// range and a target from its '/'; written back in their plain form they
// parse to the same parts, and only http(s) is ever let through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/web/WebAddress.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Clean(const std::string& text) {
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f || c == '\\') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string url(reinterpret_cast<const char*>(bytes), size);
    kel::web::ParsedAddress parsed = kel::web::ParseAddress(url);
    std::string verdict = kel::web::CheckAddress(url);
    if (!parsed.error.empty()) {
        Check(parsed.host.empty() && verdict == parsed.error);
        return 0;
    }
    Check(!parsed.host.empty() && parsed.host.size() <= kel::web::kMaxHostBytes);
    Check(Clean(parsed.host) && Clean(parsed.target) && parsed.host.find('@') == std::string::npos);
    Check(parsed.port >= 0 && parsed.port <= 65535);
    Check(!parsed.target.empty() && parsed.target[0] == '/' && parsed.target.find('#') == std::string::npos);
    if (verdict.empty()) Check(parsed.scheme == "https" || (parsed.scheme == "http" && kel::web::IsLoopbackHost(parsed.host)));

    std::string plain = parsed.scheme + "://" + parsed.host + (parsed.port ? ":" + std::to_string(parsed.port) : "") +
                        parsed.target;
    if (plain.size() > kel::web::kMaxAddressBytes) return 0;
    kel::web::ParsedAddress again = kel::web::ParseAddress(plain);
    Check(again.error.empty() && again.scheme == parsed.scheme && again.host == parsed.host &&
          again.port == parsed.port && again.target == parsed.target);
    return 0;
}
