/*
 * Decides from environment variables and, where needed, a trial connection whether a window could
 * open. NoDisplayReason first settles the cases that need no knock, then splits DISPLAY into host
 * and number and passes them to the local or the remote check. Each trial socket is closed
 * straight after its connect; nothing is sent over it.
 */
#include "engine/app/DisplayProbe.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace kel {

namespace {

constexpr const char* kHowToRun = "run with --headless, or under xvfb-run";

// A variable that is set but empty counts as unset.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Connects to a local X server's socket, the abstract one first as libX11 does.
bool LocalServerAnswers(const std::string& number) {
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract socket name starts with a zero byte. The address is zeroed, so copying the
        // path one byte further in supplies it.
        std::size_t offset = abstract ? 1 : 0;
        if (path.size() + offset >= sizeof(address.sun_path)) return false;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        // Abstract names are compared by length, so trailing zeros would make a different name.
        // The length covers only the bytes used: for display 0 that is the path's 17, the offset,
        // and the header before sun_path.
        socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
        ::close(fd);
        if (answered) return true;
    }
    return false;
}

bool RemoteServerAnswers(const std::string& host, const std::string& number) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // X displays listen on TCP port 6000 plus their number, so display 10 is port 6010.
    const std::string port = std::to_string(6000 + std::atoi(number.c_str()));
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
    bool answered = false;
    for (addrinfo* a = found; a && !answered; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        answered = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return answered;
}

}  // namespace

std::string NoDisplayReason() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    return "";  // the platform gives the app its surface
#endif
    if (Set("SDL_VIDEODRIVER") || Set("WAYLAND_DISPLAY")) return "";
    if (!Set("DISPLAY")) return std::string("no display: ") + kHowToRun;
    const std::string display = std::getenv("DISPLAY");
    // [host]:number[.screen]; "unix" or nothing as the host is this machine.
    std::size_t colon = display.rfind(':');
    // Splitting at the last colon keeps a host that has colons itself in one piece. "box:10.0"
    // gives "box" and "10.0", and the next step cuts the screen off to leave "10". Without a colon
    // the number stays empty and fails the numeric test.
    std::string host = colon == std::string::npos ? "" : display.substr(0, colon);
    std::string number = colon == std::string::npos ? "" : display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    // At most five digits, which keeps the later atoi within range.
    bool numeric = !number.empty() && number.size() < 6 && number.find_first_not_of("0123456789") == std::string::npos;
    if (host.find('/') != std::string::npos) return "";  // a socket's path: libX11's to read
    if (!numeric)
        return "no display: DISPLAY is '" + display + "', not a display name such as :0; " + kHowToRun;
    bool local = host.empty() || host == "unix";
    if (local ? LocalServerAnswers(number) : RemoteServerAnswers(host, number)) return "";
    return "no display: nothing answers at DISPLAY " + display + " (is its X server running?); " + kHowToRun;
}

}  // namespace kel
