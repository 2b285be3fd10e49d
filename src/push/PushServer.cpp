/*
 * Turns the push server flag into a base address that paths can be appended to, or into one line
 * saying why not. Parse cuts the text into scheme, authority and path, and fills address or error
 * but not both; with both empty the promotion is off. The two builders check nothing, so callers
 * test for an empty base first.
 */
#include "src/push/PushServer.h"

#include "engine/web/WebAddress.h"

namespace pushserver {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

Base Bad(std::string why) { return {"", std::move(why)}; }

}  // namespace

Base Parse(std::string_view flag) {
    if (flag.empty() || Lower(flag) == "off") return {};
    // The bytes are read as unsigned because a signed char would make bytes from 0x80 up negative,
    // and they would count as control characters.
    for (unsigned char c : flag)
        if (c <= 0x20 || c == 0x7f) return Bad("a blank or control character");
    if (flag.find_first_of("?#") != std::string_view::npos) return Bad("a query or fragment");
    std::size_t sep = flag.find("://");
    if (sep == std::string_view::npos) return Bad("no scheme");
    std::string scheme = Lower(flag.substr(0, sep));
    std::string_view rest = flag.substr(sep + 3);
    std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);

    if (scheme == "file") {
        if (!authority.empty()) return Bad("a file address names no host: file:///path");
    } else if (scheme == "https" || scheme == "http") {
        kel::web::ParsedAddress parsed = kel::web::ParseAddress(flag);
        if (!parsed.error.empty()) return Bad(parsed.error);
        if (scheme == "http" && !kel::web::IsLoopbackHost(parsed.host)) return Bad("plain http is only for this machine");
    } else {
        return Bad("the scheme " + scheme + ": is not used");
    }
    std::string address(flag.substr(0, sep + 3));
    address.append(authority).append(path);
    return {address, ""};
}

std::string ConfigAddress(const std::string& base, const std::string& file) {
    return base + "/game/push/push-" + kel::web::EncodePathSegment(file);
}

std::string PictureFolder(const std::string& base) { return base + "/game/push/img"; }

}  // namespace pushserver
