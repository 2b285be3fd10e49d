/*
 * Checks the push server's base address and builds the configuration and picture addresses on top
 * of it. Parse has three outcomes: both strings empty for "off", an error without an address for
 * refused text, or an address without an error. The two address functions simply append to that
 * address, relying on its path having no trailing slash.
 */
#include "src/push/PushServer.h"

#include <charconv>

#include "engine/web/WebAddress.h"

namespace pushserver {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

bool IsHost(std::string_view host) {
    // A bracketed host is an IPv6 literal; only its characters are checked here, not its
    // structure.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        for (char c : host.substr(1, host.size() - 2))
            if (!(c == ':' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
                return false;
        return true;
    }
    if (host.empty()) return false;
    for (char c : host)
        if (!IsHostChar(c)) return false;
    return true;
}

bool IsPort(std::string_view digits) {
    int port = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The end check refuses "80a", the error code refuses numbers too large for int, and the range
    // refuses "0", "-1" and "65536".
    return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size() && port >= 1 && port <= 65535;
}

// "host[:port]" → the host; "" when it is no host with an optional port.
std::string HostOfAuthority(std::string_view authority) {
    std::size_t colon = authority.rfind(':');
    // A colon with a "]" after it belongs to an IPv6 literal, not to a port: "[::1]" stays whole,
    // while "[::1]:8080" is cut at its last colon.
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        if (!IsPort(authority.substr(colon + 1))) return "";
        authority = authority.substr(0, colon);
    }
    return IsHost(authority) ? std::string(authority) : "";
}

Base Bad(std::string why) { return {"", std::move(why)}; }

}  // namespace

Base Parse(std::string_view flag) {
    if (flag.empty() || Lower(flag) == "off") return {};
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
        std::string host = HostOfAuthority(authority);
        // A user name before the host ends here too, since "@" is no host character.
        if (host.empty()) return Bad("no host, or a bad port");
        if (scheme == "http" && !kel::web::IsLoopbackHost(host)) return Bad("plain http is only for this machine");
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
