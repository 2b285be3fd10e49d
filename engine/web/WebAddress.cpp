/*
 * Judges addresses by their text and, for sockets, by their bytes. CheckAddress takes scheme and
 * host from libcurl's own parser through PartOf, and CheckRedirect adds a rule about where the
 * redirect comes from. An empty string means "allowed" from the Check functions but "no such part"
 * from PartOf and HostOf. Without libcurl PartOf finds nothing, so CheckAddress refuses.
 */
#include "engine/web/WebAddress.h"

#include <curl/curl.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/web/CurlLibrary.h"

namespace kel::web {
namespace {

using detail::Curl;

struct UrlFree {
    // Runs only for a handle that curl_url made, so Curl() is not null here.
    void operator()(CURLU* u) const { Curl()->url_cleanup(u); }
};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// One part of a URL as libcurl parses it; "" when it has none.
std::string PartOf(std::string_view url, CURLUPart part) {
    const detail::CurlApi* curl = Curl();
    if (!curl) return "";
    std::unique_ptr<CURLU, UrlFree> parsed(curl->url());
    if (!parsed || std::string(url).size() != url.size()) return "";
    // Flags 0 add no default scheme: "host/x" does not parse and yields "".
    if (curl->url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return "";
    char* value = nullptr;
    if (curl->url_get(parsed.get(), part, &value, 0) != CURLUE_OK || !value) return "";
    std::string out = value;
    // The text was allocated by libcurl, so it goes back through libcurl's own free once copied.
    curl->free(value);
    return out;
}

bool IsOctet(std::string_view digits) {
    // Leading zeros are refused, since some parsers read "010" as octal 8.
    if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return false;
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size() && value <= 255;
}

bool IsLoopbackIpv4(std::string_view host) {
    for (int part = 0; part < 4; ++part) {
        // The fourth part takes all that is left, so "127.0.0.1.5" fails on "1.5", while "127.1"
        // fails for want of a dot.
        std::size_t dot = part < 3 ? host.find('.') : host.size();
        if (dot == std::string_view::npos || !IsOctet(host.substr(0, dot))) return false;
        if (part == 0 && host.substr(0, dot) != "127") return false;
        host.remove_prefix(part < 3 ? dot + 1 : dot);
    }
    return host.empty();
}

// Names that never resolve (RFC 2606 / 6761): refused without asking a resolver,
// so a placeholder address costs no lookup at all.
bool IsReservedName(std::string host) {
    if (!host.empty() && host.back() == '.') host.pop_back();
    // Matches whole labels: "shop.example" is reserved, "myexample" is not. host must already be
    // in lower case.
    for (std::string_view tld : {"example", "invalid", "test"})
        if (host == tld || (host.size() > tld.size() && host.ends_with(tld) && host[host.size() - tld.size() - 1] == '.'))
            return true;
    return false;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    std::string h = Lower(host);
    return h == "localhost" || h == "[::1]" || IsLoopbackIpv4(h);
}

bool IsThisMachineAddress(const sockaddr& address) {
    auto thisMachineV4 = [](const std::uint8_t* octets) { return octets[0] == 127 || octets[0] == 0; };
    if (address.sa_family == AF_INET) {
        sockaddr_in v4;
        std::memcpy(&v4, &address, sizeof v4);
        return thisMachineV4(reinterpret_cast<const std::uint8_t*>(&v4.sin_addr.s_addr));
    }
    if (address.sa_family != AF_INET6) return false;
    sockaddr_in6 v6;
    // The caller's storage must hold a full sockaddr_in6, which is larger than sockaddr.
    std::memcpy(&v6, &address, sizeof v6);
    const std::uint8_t* b = v6.sin6_addr.s6_addr;
    static constexpr std::uint8_t kZeros[15] = {};
    if (std::memcmp(b, kZeros, 15) == 0) return b[15] <= 1;  // :: and ::1
    static constexpr std::uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return std::memcmp(b, kMapped, 12) == 0 && thisMachineV4(b + 12);
}

std::string HostOf(std::string_view url) { return PartOf(url, CURLUPART_HOST); }

std::string CheckAddress(std::string_view url) {
    // The explicit length 5 is needed: the literal starts with a NUL and would otherwise count as
    // empty.
    if (url.find_first_of(std::string_view("\0 \t\r\n", 5)) != std::string_view::npos)
        return "not a web address (blank or control character)";
    std::string scheme = Lower(PartOf(url, CURLUPART_SCHEME));
    std::string host = HostOf(url);
    if (scheme.empty() || host.empty()) return "not a web address";
    if (IsReservedName(Lower(host))) return "the host " + host + " is a reserved name that never resolves";
    if (scheme == "https") return "";
    if (scheme == "http") return IsLoopbackHost(host) ? "" : "plain http is only for this machine; use https";
    return "the scheme " + scheme + ": is not fetched";
}

std::string CheckRedirect(std::string_view from, std::string_view to) {
    if (std::string why = CheckAddress(to); !why.empty()) return why;
    // Plain http to localhost passes CheckAddress, so a start on another host is stopped here;
    // localhost to localhost goes through.
    if (!IsLoopbackHost(HostOf(from)) && IsLoopbackHost(HostOf(to))) return "a redirect onto this machine";
    return "";
}

bool IsFileAddress(std::string_view url) { return Lower(url.substr(0, 5)) == "file:"; }

std::string EncodePathSegment(std::string_view segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : segment) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: '?' is 0x3F and gives "%3F". The unsigned char keeps bytes from
            // 0x80 up from becoming negative indices.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace kel::web
