#pragma once
// Which addresses a web request may fetch, decided before any connection.
//
// Allowed: https:// to any host; http:// only to this machine (127.0.0.0/8,
// localhost, [::1]), so tests can run a local server. A redirect target is
// checked the same way and may not lead from another host onto this machine.
// Hosts under the reserved names "example", "invalid" and "test" never resolve
// and are refused without a lookup.
// "file://" addresses are not web addresses: they read the data folder
// (DataFile.h).
#include <string>
#include <string_view>

namespace kel::web {

// "127.x.y.z" (dotted decimal), "localhost" or "[::1]", any letter case.
bool IsLoopbackHost(std::string_view host);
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
