/*
 * Finds the game's window by process id, copies its pixels and feeds it mouse input through the X
 * server. Press, MoveTo and Release are built from a pointer move or button event followed by a
 * hold, and Click and Drag are made of those three. Release sends no position: the button goes up
 * wherever the pointer was last moved. The display is borrowed and must stay open as long as the
 * window object is used.
 */
#include "tests/e2e/GameWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <thread>

namespace e2e {

namespace {

std::optional<long> WindowPid(Display* x, Window w) {
    // Passing True asks only for an existing atom; if no client has created it, no window can
    // carry the property.
    Atom pidAtom = XInternAtom(x, "_NET_WM_PID", True);
    if (pidAtom == None) return std::nullopt;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
            Success ||
        !data)
        return std::nullopt;
    std::optional<long> pid;
    // Xlib hands out 32-bit properties as an array of long, even where long has 64 bits, hence the
    // cast.
    if (count == 1 && format == 32) pid = *reinterpret_cast<long*>(data);
    XFree(data);
    return pid;
}

bool Viewable(Display* x, Window w) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(x, w, &attributes) && attributes.map_state == IsViewable;
}

// Depth first from `w`: no window manager runs, so the game's window is
// normally a child of the root, but a reparenting one would nest it.
Window Search(Display* x, Window w, int pid) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, w, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        // A window without a process id gives an empty optional, which equals no pid, so the
        // search goes on among its children.
        if (WindowPid(x, children[i]) == pid && Viewable(x, children[i]))
            found = children[i];
        else
            found = Search(x, children[i], pid);
    }
    if (children) XFree(children);
    return found;
}

int Channel(unsigned long pixel, unsigned long mask) {
    // A mask of 0 has no set bit, and the shift loop below would never end.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    unsigned long max = mask >> shift;
    // Scales any channel depth to 0..255: with the 5-bit mask 0xf800 the largest value is 31, so
    // 31 becomes 255 and 16 becomes 131.
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

std::optional<GameWindow> GameWindow::Find(Display* x, int pid) {
    XSync(x, False);
    Window w = Search(x, DefaultRootWindow(x), pid);
    if (!w) return std::nullopt;
    return GameWindow(x, w);
}

glm::ivec2 GameWindow::Size() const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x_, window_, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
}

kel::Texture GameWindow::Capture() const {
    glm::ivec2 size = Size();
    if (size.x <= 0 || size.y <= 0) return {};
    XSync(x_, False);
    XImage* image = XGetImage(x_, window_, 0, 0, size.x, size.y, AllPlanes, ZPixmap);
    if (!image) return {};
    kel::Texture shot("capture", size.x, size.y);
    for (int y = 0; y < size.y; ++y)
        for (int px = 0; px < size.x; ++px) {
            unsigned long pixel = XGetPixel(image, px, y);
            // Four bytes per pixel, row after row from the top.
            std::uint8_t* out = &shot.pixels[(static_cast<std::size_t>(y) * size.x + px) * 4];
            out[0] = static_cast<std::uint8_t>(Channel(pixel, image->red_mask));
            out[1] = static_cast<std::uint8_t>(Channel(pixel, image->green_mask));
            out[2] = static_cast<std::uint8_t>(Channel(pixel, image->blue_mask));
            out[3] = 255;
        }
    XDestroyImage(image);
    return shot;
}

void GameWindow::Pointer(glm::vec2 at) const {
    Window child;
    int rootX = 0, rootY = 0;
    // XTest moves the pointer in root window coordinates, so the window's own are translated
    // first.
    XTranslateCoordinates(x_, window_, DefaultRootWindow(x_), static_cast<int>(std::lround(at.x)),
                          static_cast<int>(std::lround(at.y)), &rootX, &rootY, &child);
    XTestFakeMotionEvent(x_, DefaultScreen(x_), rootX, rootY, CurrentTime);
    XFlush(x_);
}

void GameWindow::Hold() const {
    // The sync makes the server handle the event before the sleep starts; otherwise it could wait
    // in the client's buffer and shorten the hold.
    XSync(x_, False);
    std::this_thread::sleep_for(hold);
}

void GameWindow::Press(glm::vec2 at) const {
    // The pointer arrives and rests before the button goes down, so the game can see the hover
    // first.
    Pointer(at);
    Hold();
    XTestFakeButtonEvent(x_, 1, True, CurrentTime);
    Hold();
}

void GameWindow::MoveTo(glm::vec2 at) const {
    Pointer(at);
    Hold();
}

void GameWindow::Release() const {
    XTestFakeButtonEvent(x_, 1, False, CurrentTime);
    Hold();
}

void GameWindow::Click(glm::vec2 at) const {
    Press(at);
    Release();
}

void GameWindow::Drag(glm::vec2 from, glm::vec2 to, int steps) const {
    Press(from);
    // Starts at 1 because Press is already at `from`; with 4 steps the moves go to 1/4, 2/4, 3/4
    // and exactly to `to`.
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Release();
}

}  // namespace e2e
