#pragma once
// Which addresses a web request may fetch, decided before any connection.
//
// Allowed: https:// to any host; http:// only to this machine (127.0.0.0/8,
// localhost, [::1]), so tests can run a local server. A redirect target is
// checked the same way and may not lead from another host onto this machine.
// Names are only the first check: a request may connect to an address of this
// machine only when it started at a name of this machine and the current hop
// names it too (WebTransfers checks each address before it connects).
// Hosts under the reserved names "example", "invalid" and "test" never resolve
// and are refused without a lookup.
// "file://" addresses are not web addresses: they read the data folder
// (DataFile.h).
//
// The parser is our own, the same on every platform (libcurl is only loaded
// for a request that goes out, and the browser has none). It reads
//   scheme "://" host [":" port] [path] ["?" query] ["#" fragment]
// and refuses what would let two readers disagree about the host: a user
// name ("https://good@evil"), a backslash, blanks and control characters,
// and anything but letters, digits, '-', '.' and '_' in a host name. IPv4
// hosts are read as browsers and libcurl read them ("127.1", "0x7f.0.0.1",
// "2130706433" are 127.0.0.1) and IPv6 ones are written short
// ("[0:0::1]" is "[::1]"), so the checks see the address that is connected to.
#include <cstddef>
#include <string>
#include <string_view>

struct sockaddr;

namespace kel::web {

// Longer addresses are refused: no server of ours needs one.
inline constexpr std::size_t kMaxAddressBytes = 8192;
inline constexpr std::size_t kMaxHostBytes = 253;  // a DNS name's own limit

struct ParsedAddress {
    std::string error;   // "" when the text is a web address; else one line why not
    std::string scheme;  // lower case, without "://"
    std::string host;    // as connected to: a name as written, "a.b.c.d", "[v6]"
    int port = 0;        // 0: the scheme's own
    std::string target;  // path and query, from its '/' ("/" when empty); no fragment
};

ParsedAddress ParseAddress(std::string_view url);

// "127.x.y.z" (dotted decimal), "localhost" or "[::1]", any letter case.
bool IsLoopbackHost(std::string_view host);
// An address that reaches this machine whatever name led to it: 127.0.0.0/8,
// 0.0.0.0/8, ::1, :: and their IPv4-mapped forms (::ffff:127.0.0.1).
bool IsThisMachineAddress(const sockaddr& address);
// A host that reaches this machine however it is written: the loopback names
// above, any name under "localhost" (browsers and libcurl resolve them here),
// and address literals IsThisMachineAddress takes ("0.0.0.0", "[::ffff:127.0.0.1]").
bool NamesThisMachine(std::string_view host);
// The host of a URL as it will be connected to ("" when it does not parse).
std::string HostOf(std::string_view url);
// "" when url may be fetched; otherwise one line saying why not.
std::string CheckAddress(std::string_view url);
// CheckAddress(to), plus: another host may not send us onto this machine.
std::string CheckRedirect(std::string_view from, std::string_view to);
// True for a "file:" address (any letter case).
bool IsFileAddress(std::string_view url);
// One path segment made safe for a URL: every byte but A–Z a–z 0–9 - . _ ~
// becomes %XX, so a name's '?', '#', '%' or blank stays part of the name.
std::string EncodePathSegment(std::string_view segment);

}  // namespace kel::web
