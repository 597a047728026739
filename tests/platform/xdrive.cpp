// Drives an X server as a user at the keyboard and mouse would, for tests of the desktop window:
// real input through the XTEST extension, a window's picture read back from the server.
//
//   xdrive find W H [SECONDS]    waits for a mapped window of W by H pixels; prints "ID X Y" (root
//                                coordinates of its top-left corner); exit 1 when none shows
//   xdrive gone ID [SECONDS]     waits until that window is no longer mapped; exit 1 if it stays
//   xdrive click X Y             moves the pointer there (root coordinates) and clicks the left button
//   xdrive key NAME X Y          the key of that keysym name ("Escape"), with the pointer at X Y
//   xdrive close ID              asks the window to close, as a window manager's close button does
//   xdrive hash ID [FILE.ppm]    prints a hash of the window's picture (and writes it as a PPM)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace {

int usage() {
    std::fprintf(stderr, "usage: xdrive find W H [S] | gone ID [S] | click X Y | key NAME X Y | close ID | hash ID [FILE]\n");
    return 2;
}

bool mappedWindow(Display* d, Window w, XWindowAttributes& a) {
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// Depth first over the whole tree: with no window manager a client's window is a child of the
// root; with one it sits inside a frame.
std::optional<Window> findBySize(Display* d, Window under, int w, int h) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, under, &root, &parent, &kids, &n)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = n; i-- > 0 && !found;) {  // the top-most first
        XWindowAttributes a;
        if (mappedWindow(d, kids[i], a) && a.width == w && a.height == h && a.c_class == InputOutput) found = kids[i];
        else found = findBySize(d, kids[i], w, h);
    }
    if (kids) XFree(kids);
    return found;
}

template <class F>
bool waitFor(double seconds, F&& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void pointerTo(Display* d, int x, int y) {
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
    // Apart in time, so that no client takes the next event for part of this one.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "xdrive: cannot open the display '%s'\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 2;
    }
    int ev = 0, er = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &ev, &er, &major, &minor)) {
        std::fprintf(stderr, "xdrive: the X server has no XTEST extension\n");
        return 2;
    }
    std::string cmd = argv[1];
    auto arg = [&](int i) { return i < argc ? std::strtol(argv[i], nullptr, 0) : 0L; };
    if (cmd == "find" && argc >= 4) {
        double s = argc > 4 ? std::atof(argv[4]) : 10;
        std::optional<Window> w;
        if (!waitFor(s, [&] { return bool(w = findBySize(d, DefaultRootWindow(d), int(arg(2)), int(arg(3)))); })) return 1;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(d, *w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        std::printf("%lu %d %d\n", (unsigned long)*w, x, y);
        return 0;
    }
    if (cmd == "gone" && argc >= 3) {
        double s = argc > 3 ? std::atof(argv[3]) : 10;
        XWindowAttributes a;
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a destroyed window is gone too
        return waitFor(s, [&] { return !mappedWindow(d, Window(arg(2)), a); }) ? 0 : 1;
    }
    if (cmd == "click" && argc >= 4) {
        pointerTo(d, int(arg(2)), int(arg(3)));
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
        return 0;
    }
    if (cmd == "key" && argc >= 5) {
        KeySym sym = XStringToKeysym(argv[2]);
        KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
        if (!code) {
            std::fprintf(stderr, "xdrive: no key for '%s'\n", argv[2]);
            return 2;
        }
        pointerTo(d, int(arg(3)), int(arg(4)));  // the keyboard follows the pointer with no window manager
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XSync(d, False);
        return 0;
    }
    if (cmd == "close" && argc >= 3) {
        Window w = Window(arg(2));
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
        XSync(d, False);
        return 0;
    }
    if (cmd == "hash" && argc >= 3) {
        Window w = Window(arg(2));
        XWindowAttributes a;
        if (!mappedWindow(d, w, a)) {
            std::fprintf(stderr, "xdrive: window %lu is not shown\n", (unsigned long)w);
            return 1;
        }
        XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (!img) return 1;
        std::FILE* out = argc > 3 ? std::fopen(argv[3], "wb") : nullptr;
        if (out) std::fprintf(out, "P6\n%d %d\n255\n", a.width, a.height);
        uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                unsigned long p = XGetPixel(img, x, y);
                unsigned char rgb[3] = {(unsigned char)((p & img->red_mask) >> 16), (unsigned char)((p & img->green_mask) >> 8),
                                        (unsigned char)(p & img->blue_mask)};
                for (unsigned char c : rgb) h = (h ^ c) * 1099511628211ull;
                if (out) std::fwrite(rgb, 1, 3, out);
            }
        if (out) std::fclose(out);
        XDestroyImage(img);
        std::printf("%016llx\n", (unsigned long long)h);
        return 0;
    }
    return usage();
}
