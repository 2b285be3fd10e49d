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
#include <string>
#include <string_view>

struct sockaddr;

namespace kel::web {

// "127.x.y.z" (dotted decimal), "localhost" or "[::1]", any letter case.
bool IsLoopbackHost(std::string_view host);
// An address that reaches this machine whatever name led to it: 127.0.0.0/8,
// 0.0.0.0/8, ::1, :: and their IPv4-mapped forms (::ffff:127.0.0.1).
bool IsThisMachineAddress(const sockaddr& address);
// The host of a URL as libcurl will connect to it ("" when it does not parse).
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
