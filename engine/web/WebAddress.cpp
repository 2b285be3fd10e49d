/*
 * Splits a URL into scheme, host, port and target, and decides from those pieces whether it may be
 * fetched. ParseAddress does the reading and rewrites numeric hosts into one spelling;
 * CheckAddress, CheckRedirect and HostOf call it afresh and judge its host, not the raw text.
 * Refusals travel as text: an empty string means yes, anything else is the reason. The functions
 * keep no state between calls, so a caller may use them in any order.
 */
#include "engine/web/WebAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace kel::web {
namespace {

// Changes ASCII letters only, whatever the locale; bytes of 0x80 and above stay as they are.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsNameChar(char c) { return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_'; }

// At most three digits, so the number cannot overflow an int. "0" and "255" pass; "256" fails, and
// so does "010", because Ipv4Part would read a leading zero as octal.
bool IsOctet(std::string_view digits) {
    if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return false;
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size() && value <= 255;
}

// Eats the host one octet at a time. The fourth round takes all that is left, so in "127.0.0.1.5"
// it sees "1.5" and IsOctet refuses it.
bool IsLoopbackIpv4(std::string_view host) {
    for (int part = 0; part < 4; ++part) {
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
    // "foo.test." with the root dot is the same name as "foo.test".
    if (!host.empty() && host.back() == '.') host.pop_back();
    // The dot before the ending keeps this to whole labels: "my.test" matches, "mytest" does not.
    // The size test comes first so the index cannot fall before the start.
    for (std::string_view tld : {"example", "invalid", "test"})
        if (host == tld || (host.size() > tld.size() && host.ends_with(tld) && host[host.size() - tld.size() - 1] == '.'))
            return true;
    return false;
}

// Returns at least one label, even for "", so callers may use back(). Empty labels are kept:
// "a..b" gives three, and a final dot leaves an empty last one.
std::vector<std::string_view> Labels(std::string_view name) {
    std::vector<std::string_view> labels;
    for (std::size_t start = 0;;) {
        std::size_t dot = name.find('.', start);
        labels.push_back(name.substr(start, dot - start));
        if (dot == std::string_view::npos) return labels;
        start = dot + 1;
    }
}

// A name whose last label is a number is an IPv4 address to a browser and to
// libcurl alike, written in any of the old forms ("127.1", "0x7f.1", "017.0.0.1").
bool EndsInNumber(std::string_view name) {
    std::vector<std::string_view> labels = Labels(name);
    // One final dot does not hide a number: "127.1." is judged by its "1".
    if (labels.size() > 1 && labels.back().empty()) labels.pop_back();
    std::string_view last = labels.back();
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) return true;
    if (last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X')) {
        // A bare "0x" passes this loop without a round and counts as a number; Ipv4Part then reads
        // it as 0.
        for (char c : last.substr(2))
            if (!IsHexDigit(c)) return false;
        return true;
    }
    return false;
}

// Reads one part in the radix its prefix names: "0x7f" is 127, "017" is 15, "10" is 10. The prefix
// is cut off first because from_chars does not accept "0x". "08" gives nullopt, as 8 is no octal
// digit.
std::optional<std::uint64_t> Ipv4Part(std::string_view part) {
    int radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        radix = 16;
        part.remove_prefix(2);
    } else if (part.size() > 1 && part[0] == '0') {
        radix = 8;
        part.remove_prefix(1);
    }
    if (part.empty()) return 0;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value, radix);
    if (ec != std::errc() || end != part.data() + part.size() || value > 0xffffffffu) return std::nullopt;
    return value;
}

// "a.b.c.d" of a name that ends in a number; nullopt when it is no address.
std::optional<std::string> Ipv4(std::string_view name) {
    std::vector<std::string_view> labels = Labels(name);
    if (labels.size() > 1 && labels.back().empty()) labels.pop_back();
    // More than four labels would also make the shift for the last part's limit wrong.
    if (labels.size() > 4) return std::nullopt;
    std::uint64_t address = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].empty()) return std::nullopt;
        std::optional<std::uint64_t> part = Ipv4Part(labels[i]);
        if (!part) return std::nullopt;
        bool last = i + 1 == labels.size();
        // Every part but the last is one octet; the last fills what is left.
        std::uint64_t limit = last ? (std::uint64_t{1} << (8 * (5 - labels.size()))) : 256;
        if (*part >= limit) return std::nullopt;
        address = last ? address + *part : address + (*part << (8 * (3 - i)));
    }
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!out.empty()) out += '.';
        out += std::to_string((address >> shift) & 0xff);
    }
    return out;
}

// "[v6]" written short; nullopt when the brackets hold no IPv6 address.
std::optional<std::string> Ipv6(std::string_view bracketed) {
    // ParseAddress passes a host that starts with '[' and ends with ']', so the size is at least 2
    // and the subtraction cannot wrap.
    std::string inside(bracketed.substr(1, bracketed.size() - 2));
    in6_addr address;
    char text[INET6_ADDRSTRLEN];
    // Going to binary and back leaves one spelling per address, which lets IsLoopbackHost compare
    // with "[::1]" as plain text.
    if (inside.empty() || inet_pton(AF_INET6, inside.c_str(), &address) != 1) return std::nullopt;
    if (!inet_ntop(AF_INET6, &address, text, sizeof text)) return std::nullopt;
    return "[" + std::string(text) + "]";
}

// Host, scheme and target stay empty on a refusal, which is why HostOf gives "" for a bad address.
ParsedAddress Refused(std::string why) {
    ParsedAddress out;
    out.error = "not a web address: " + why;
    return out;
}

}  // namespace

ParsedAddress ParseAddress(std::string_view url) {
    if (url.size() > kMaxAddressBytes) return Refused("longer than " + std::to_string(kMaxAddressBytes) + " bytes");
    // The unsigned type matters: as a signed char, a byte of 0x80 or above would be negative and
    // refused here. Such bytes pass in the path, while a host holding them is refused by
    // IsNameChar.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return Refused("a blank or control character");
    // Browsers read a backslash as '/', libcurl as part of a name: the two
    // would reach different hosts.
    if (url.find('\\') != std::string_view::npos) return Refused("a backslash");

    std::size_t colon = url.find(':');
    std::string_view scheme = url.substr(0, colon);
    // Without a colon the scheme is the whole text, and the npos test alone turns it down.
    bool schemeOk = colon != std::string_view::npos && !scheme.empty() && IsAlpha(scheme[0]);
    for (char c : scheme) schemeOk = schemeOk && (IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.');
    if (!schemeOk) return Refused("no scheme");
    if (url.substr(colon + 1, 2) != "//") return Refused("no // after " + std::string(scheme) + ":");

    ParsedAddress out;
    out.scheme = Lower(scheme);
    std::string_view rest = url.substr(colon + 3);
    std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) return Refused("a user name or password before the host");

    std::string_view host = authority, port;
    // An IPv6 host has colons of its own, so the port is looked for only after the ']'.
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return Refused("an IPv6 host without its ']'");
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':') return Refused("text after the IPv6 host");
        if (!after.empty()) port = after.substr(1);
    } else if (std::size_t portColon = authority.find(':'); portColon != std::string_view::npos) {
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
    }
    if (host.empty()) return Refused("no host");
    if (host.size() > kMaxHostBytes) return Refused("a host longer than " + std::to_string(kMaxHostBytes) + " bytes");

    // An empty port is the scheme's own, as "https://host:/" means to everyone.
    if (!port.empty()) {
        int value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The end test refuses "80a", where from_chars would stop after 80. Port 0 is refused
        // because 0 in the result means that no port was given.
        if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
            return Refused("the port " + std::string(port) + " is not a number from 1 to 65535");
        out.port = value;
    }

    if (host[0] == '[') {
        std::optional<std::string> v6 = Ipv6(host);
        if (!v6) return Refused("the host " + std::string(host) + " is no IPv6 address");
        out.host = *v6;
    } else {
        for (char c : host)
            if (!IsNameChar(c))
                return Refused("the host " + std::string(host) +
                               " holds more than letters, digits, '-', '.' and '_' (international names go in punycode)");
        // A host ending in a number is an IPv4 address or an error, never a name: "1.2.3.4.5" is
        // refused instead of going to a resolver.
        if (EndsInNumber(host)) {
            std::optional<std::string> v4 = Ipv4(host);
            if (!v4) return Refused("the host " + std::string(host) + " is no IPv4 address");
            out.host = *v4;
        } else {
            // Names keep their letter case and final dot, so code that compares them has to allow
            // for both.
            out.host = std::string(host);
        }
    }

    std::string_view target = rest.substr(0, rest.find('#'));
    out.target = target.empty() || target[0] != '/' ? "/" + std::string(target) : std::string(target);
    return out;
}

bool IsLoopbackHost(std::string_view host) {
    std::string h = Lower(host);
    return h == "localhost" || h == "[::1]" || IsLoopbackIpv4(h);
}

// The family decides how many bytes are read, so the reference must point into a full sockaddr_in
// or sockaddr_in6. Other families give false.
bool IsThisMachineAddress(const sockaddr& address) {
    auto thisMachineV4 = [](const std::uint8_t* octets) { return octets[0] == 127 || octets[0] == 0; };
    if (address.sa_family == AF_INET) {
        sockaddr_in v4;
        std::memcpy(&v4, &address, sizeof v4);
        // s_addr is in network order, so its first byte in memory is the leading octet on any
        // machine.
        return thisMachineV4(reinterpret_cast<const std::uint8_t*>(&v4.sin_addr.s_addr));
    }
    if (address.sa_family != AF_INET6) return false;
    sockaddr_in6 v6;
    std::memcpy(&v6, &address, sizeof v6);
    const std::uint8_t* b = v6.sin6_addr.s6_addr;
    static constexpr std::uint8_t kZeros[15] = {};
    if (std::memcmp(b, kZeros, 15) == 0) return b[15] <= 1;  // :: and ::1
    static constexpr std::uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return std::memcmp(b, kMapped, 12) == 0 && thisMachineV4(b + 12);
}

// Wider than IsLoopbackHost: it also takes a final dot, names below "localhost" and the
// unspecified addresses. Numeric hosts must already be in dotted form, since inet_pton does not
// read "127.1".
bool NamesThisMachine(std::string_view host) {
    std::string name = Lower(host);
    if (!name.empty() && name.back() == '.') name.pop_back();
    if (name.empty()) return false;
    if (IsLoopbackHost(name) || name == "localhost" || name.ends_with(".localhost")) return true;
    if (name.front() == '[' && name.back() == ']') {
        sockaddr_in6 v6{};
        v6.sin6_family = AF_INET6;
        return inet_pton(AF_INET6, name.substr(1, name.size() - 2).c_str(), &v6.sin6_addr) == 1 &&
               IsThisMachineAddress(reinterpret_cast<const sockaddr&>(v6));
    }
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    return inet_pton(AF_INET, name.c_str(), &v4.sin_addr) == 1 && IsThisMachineAddress(reinterpret_cast<const sockaddr&>(v4));
}

std::string HostOf(std::string_view url) { return ParseAddress(url).host; }

std::string CheckAddress(std::string_view url) {
    ParsedAddress address = ParseAddress(url);
    if (!address.error.empty()) return address.error;
    // The parsed host keeps its case, so it is lowered here to catch "Foo.TEST".
    if (IsReservedName(Lower(address.host)))
        return "the host " + address.host + " is a reserved name that never resolves";
    if (address.scheme == "https") return "";
    if (address.scheme == "http")
        return IsLoopbackHost(address.host) ? "" : "plain http is only for this machine; use https";
    return "the scheme " + address.scheme + ": is not fetched";
}

std::string CheckRedirect(std::string_view from, std::string_view to) {
    if (std::string why = CheckAddress(to); !why.empty()) return why;
    // A request that began on this machine may be redirected within it. If from does not parse,
    // its host is "", which counts as elsewhere, so the redirect is refused.
    if (!IsLoopbackHost(HostOf(from)) && IsLoopbackHost(HostOf(to))) return "a redirect onto this machine";
    return "";
}

// Looks at the first five characters only; whether a usable path follows is for
// ReadDataFileAddress to say.
bool IsFileAddress(std::string_view url) { return Lower(url.substr(0, 5)) == "file:"; }

std::string EncodePathSegment(std::string_view segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that c >> 4 stays within 0 to 15 as an index. '?' (0x3F) becomes "%3F". A '/'
    // is encoded too, so a whole path must be passed segment by segment.
    for (unsigned char c : segment) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace kel::web
