#include "tests/e2e/VirtualScreen.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace e2e {

namespace {

// The display number Xvfb writes once it accepts connections, or -1.
int ReadDisplayNumber(int fd, std::chrono::milliseconds patience) {
    std::string text;
    auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
        if (poll(&p, 1, std::max(left, 1)) <= 0) continue;
        char buf[32];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;  // the server went away
        text.append(buf, static_cast<std::size_t>(n));
        if (text.find('\n') != std::string::npos) return std::atoi(text.c_str());
    }
    return -1;
}

// Xlib's default handler ends the process on any error, and a request on a
// window that just went (the game ended or crashed) is one: the caller sees
// an empty capture instead, and the scenario fails with its report.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

VirtualScreen::VirtualScreen(glm::ivec2 size) {
    XSetErrorHandler(IgnoreError);
    if (!Start(size)) return;
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) error_ = "cannot connect to the Xvfb on " + name_;
}

bool VirtualScreen::Start(glm::ivec2 size) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error_ = "no pipe for Xvfb";
        return false;
    }
    std::string screen = std::to_string(size.x) + "x" + std::to_string(size.y) + "x24";
    std::string fd = std::to_string(fds[1]);
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{}, "/dev/null", fds[1]);
    close(fds[1]);
    int number = server_->Started() ? ReadDisplayNumber(fds[0], std::chrono::seconds(15)) : -1;
    close(fds[0]);
    if (number < 0) {
        error_ = "Xvfb did not start (scripts/bootstrap installs it)";
        return false;
    }
    name_ = ":" + std::to_string(number);
    return true;
}

VirtualScreen::~VirtualScreen() {
    if (display_) XCloseDisplay(display_);
    server_.reset();
}

}  // namespace e2e
