// measure_startup PROGRAM [ARG]...: starts PROGRAM on the X display of $DISPLAY and prints
// five figures: the milliseconds from launch until a window of that process is mapped and
// viewable; the milliseconds from launch until that window's first frame is painted and
// settled, the last change the X server's Damage extension reports in it before it stays
// unchanged for kSettle; the process's peak resident memory in KiB, read then; 1 when the
// GLib object system, GIO or dconf is mapped in the process by then, else 0; and 1 when the
// first frame painted in the window, read back as soon as the X server reports it, is the
// settled one pixel for pixel, else 0 (the user saw the window change after it first showed).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the window's contents stay unchanged once its first frame is painted: the field
// takes the focus and its selection just after the first paint, and nothing changes later.
constexpr std::chrono::milliseconds kSettle{300};
constexpr std::chrono::seconds kTimeout{30};

long windowPid(Display* display, Window window, Atom pidAtom) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

bool viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// A window of the process, at the top level or one below it (inside a window manager's
// frame), that is mapped with all its ancestors; None while there is none.
Window shownWindow(Display* display, long pid, Atom pidAtom) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (windowPid(display, children[i], pidAtom) == pid) {
            if (viewable(display, children[i]))
                found = children[i];
            continue;
        }
        Window* inner = nullptr;
        unsigned int innerCount = 0;
        if (XQueryTree(display, children[i], &root, &parent, &inner, &innerCount)) {
            for (unsigned int j = 0; j < innerCount && !found; ++j) {
                if (windowPid(display, inner[j], pidAtom) == pid && viewable(display, inner[j]))
                    found = inner[j];
            }
            if (inner)
                XFree(inner);
        }
    }
    if (children)
        XFree(children);
    return found;
}

long peakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    }
    return -1;
}

bool gioMapped(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/libgobject-2.0.so") != std::string::npos ||
            line.find("/libgio-2.0.so") != std::string::npos ||
            line.find("/libdconf") != std::string::npos)
            return true;
    }
    return false;
}

// Errors from windows that vanish while being looked at are expected, and so are those of
// windows that cannot be watched for changes (input-only ones).
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The window's pixels as the X server holds them now; empty when they cannot be read.
std::vector<char> contents(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    XImage* image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<char> pixels(image->data, image->data + image->bytes_per_line * image->height);
    XDestroyImage(image);
    return pixels;
}

double millisecondsSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: measure_startup PROGRAM [ARG]...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "measure_startup: cannot open the display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "measure_startup: the display has no Damage extension\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point launched = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "measure_startup: cannot run %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }

    // Every window made at the top level is watched for changes from the moment it is made,
    // before it can be painted; which one is the program's is known only once it is mapped.
    // Look again whenever the display reports a change below the root, and every millisecond
    // besides, since a map inside a frame is not reported at the root.
    std::map<Window, Clock::time_point> lastPainted;
    std::vector<char> firstFrame;
    Window shown = None;
    Clock::time_point mapped{};
    int status = 0;
    bool settled = false;
    while (!settled) {
        const Clock::time_point now = Clock::now();
        if (!shown && (shown = shownWindow(display, pid, pidAtom)))
            mapped = now;
        if (shown && lastPainted.contains(shown) && now - lastPainted[shown] >= kSettle)
            settled = true;
        else if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "measure_startup: %s ended before its window settled\n", argv[1]);
            return 1;
        } else if (now - launched > kTimeout)
            break;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 1);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify)
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            else if (event.type == damageEvent + XDamageNotify) {
                const Window painted = reinterpret_cast<XDamageNotifyEvent&>(event).drawable;
                lastPainted[painted] = Clock::now();
                if (!shown && (shown = shownWindow(display, pid, pidAtom)))
                    mapped = Clock::now();
                // Read at once, before a second frame can follow: the first one painted is
                // what the user saw first.
                if (painted == shown && firstFrame.empty())
                    firstFrame = contents(display, shown);
            }
        }
    }

    const bool firstSettled =
        settled && !firstFrame.empty() && contents(display, shown) == firstFrame;
    const long peak = peakResidentKiB(pid);
    const bool gio = gioMapped(pid);
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    if (!settled) {
        std::fprintf(stderr, "measure_startup: %s %s within %lld s\n", argv[1],
                     shown ? "painted no settled frame" : "showed no window",
                     static_cast<long long>(kTimeout.count()));
        return 1;
    }
    std::printf("%.1f %.1f %ld %d %d\n", millisecondsSince(launched, mapped),
                millisecondsSince(launched, lastPainted[shown]), peak, gio ? 1 : 0,
                firstSettled ? 1 : 0);
    return 0;
}
