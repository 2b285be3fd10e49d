#pragma once
// A private X server (Xvfb) for one scenario, and a connection to it. Each
// scenario gets its own, so scenarios that run side by side never see, cover
// or steer each other's windows. The server picks a free display number
// itself (-displayfd) and dies with this object, or with the test process.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "tests/e2e/ChildProcess.h"

typedef struct _XDisplay Display;

namespace e2e {

class VirtualScreen {
public:
    explicit VirtualScreen(glm::ivec2 size = {1280, 1400});
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // ":N", for a child's DISPLAY.
    const std::string& Name() const { return name_; }
    Display* X() const { return display_; }

private:
    bool Start(glm::ivec2 size);
    std::string error_;
    std::string name_;
    std::unique_ptr<ChildProcess> server_;
    Display* display_ = nullptr;
};

}  // namespace e2e
