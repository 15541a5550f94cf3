// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program, waits until the X server maps its top-level window with
// the given title, closes that window the way a window manager's close
// button does (WM_DELETE_WINDOW) and reports the program's peak memory.
//
//   startup_waitmap TITLE PROGRAM [ARGUMENT...]
//
// Prints one line, "map_ms=<ms> cpu_ms=<ms> maxrss_kb=<kB>", and exits 0; on
// any failure prints the reason to stderr and exits 1. map_ms runs from just
// before fork() to the arrival of the MapNotify event; cpu_ms is the CPU time
// the program had used by then (less disturbed by other load on the machine
// than the wall time); maxrss_kb is the child's ru_maxrss from wait4().
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double MapTimeoutMs = 15000;
constexpr double ExitTimeoutMs = 10000;

double clockMs(clockid_t clock)
{
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return -1;
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double nowMs()
{
    return clockMs(CLOCK_MONOTONIC);
}

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t* c, std::string_view name)
{
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<std::string> textProperty(
    xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!reply || reply->format != 8 || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

int fail(const char* what)
{
    std::fprintf(stderr, "startup_waitmap: %s\n", what);
    return 1;
}

// Waits up to `timeoutMs` for the child; fills `usage` and returns true once
// it has exited.
bool reap(pid_t pid, double timeoutMs, int& status, rusage& usage)
{
    const double deadline = nowMs() + timeoutMs;
    while (true) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            return true;
        if (done < 0 && errno != EINTR)
            return false;
        if (nowMs() > deadline)
            return false;
        usleep(500);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fputs("usage: startup_waitmap TITLE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const std::string_view title = argv[1];

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c))
        return fail("cannot connect to the X server (is DISPLAY set?)");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    // Every top-level window's map is reported to a client that watches the
    // root's substructure; only redirecting it is reserved to a window manager.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (std::unique_ptr<xcb_generic_error_t, FreeDeleter> error(xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask)));
        error)
        return fail("cannot watch the root window");
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t wmProtocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t wmDeleteWindow = atom(c, "WM_DELETE_WINDOW");
    const int fd = xcb_get_file_descriptor(c);
    fcntl(fd, F_SETFD, FD_CLOEXEC);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0)
        return fail("fork failed");
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "startup_waitmap: cannot run %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }

    int status = 0;
    rusage usage{};
    clockid_t childCpu{};
    const bool haveCpuClock = clock_getcpuclockid(pid, &childCpu) == 0;
    std::optional<double> mappedAt;
    double cpuAtMap = -1;
    xcb_window_t window = XCB_WINDOW_NONE;
    while (!mappedAt) {
        std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(xcb_poll_for_event(c));
        if (!event) {
            if (xcb_connection_has_error(c))
                return fail("lost the X server");
            if (nowMs() - start > MapTimeoutMs) {
                kill(pid, SIGKILL);
                reap(pid, ExitTimeoutMs, status, usage);
                return fail("no window with that title was mapped in time");
            }
            if (waitpid(pid, &status, WNOHANG) == pid)
                return fail("the program ended before its window was mapped");
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 5);
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const double at = nowMs();
        const double cpu = haveCpuClock ? clockMs(childCpu) : -1;
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        if (map->event != root || map->override_redirect)
            continue;
        std::optional<std::string> name = textProperty(c, map->window, netWmName);
        if (!name)
            name = textProperty(c, map->window, XCB_ATOM_WM_NAME);
        if (name && *name == title) {
            mappedAt = at;
            cpuAtMap = cpu;
            window = map->window;
        }
    }

    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = window;
    close.type = wmProtocols;
    close.data.data32[0] = wmDeleteWindow;
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    xcb_flush(c);

    if (!reap(pid, ExitTimeoutMs, status, usage)) {
        kill(pid, SIGKILL);
        reap(pid, ExitTimeoutMs, status, usage);
        return fail("the program did not end after its window was closed");
    }
    xcb_disconnect(c);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("the program did not exit normally after its window was closed");

    std::printf(
        "map_ms=%.3f cpu_ms=%.3f maxrss_kb=%ld\n", *mappedAt - start, cpuAtMap, usage.ru_maxrss);
    return 0;
}
