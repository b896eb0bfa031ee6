// Asks an X window to close the way a window manager's close box does: a
// WM_DELETE_WINDOW client message. The end-to-end test runs without a window
// manager, so nothing else would deliver it.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
        return 2;
    }
    char* atEnd = nullptr;
    const unsigned long window = std::strtoul(argv[1], &atEnd, 0);
    if (atEnd == argv[1] || *atEnd != '\0' || window == 0) {
        std::fprintf(stderr, "%s: not a window id: %s\n", argv[0], argv[1]);
        return 2;
    }
    Display* screen = XOpenDisplay(nullptr);
    if (!screen) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(screen, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(screen, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(screen, window, False, NoEventMask, &event);
    XSync(screen, False);
    XCloseDisplay(screen);
    return sent ? 0 : 1;
}
