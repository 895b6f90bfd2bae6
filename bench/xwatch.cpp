// xwatch: starts a program and times what a user sees of it on the X display, from outside it.
//
//   mapped    exec to the MapNotify of its main window: the first top-level window, not
//             override-redirect, at least 100 by 100 pixels, whose _NET_WM_PID is the program or
//             one of its descendants (or that has no _NET_WM_PID)
//   first     exec to the first screenshot of the preview area that shows sample text: at least
//             60% light pixels (luma >= 200) and at least 150 dark ones (luma < 100), so that a
//             black unpainted window or a blank white page does not count
//   complete  exec to the last change of the preview area before it stayed unchanged for 1 s
//   rss, pss  of the program and all its descendants, from /proc/PID/smaps_rollup, 5 s after complete
//   clicks    a click (xdotool), from the X server's button press (an XInput 2 raw event) to the
//             preview area's last change before it stayed unchanged for 500 ms
//   scroll    from the first wheel step (xdotool) over the preview until the page caught up: the
//             longest time between two changes of the area to a frame with sample text (a blank
//             area while the page draws its tiles counts as no frame)
//   mem_L     rss/pss/pages of the tree at a memory action labelled L: its memory, and the pages
//             visited so far with a key (XTest), each pressed once the area changed after the last
//
// The preview area is given in fractions of the main window. A change is a frame that differs from
// the last changed one in at least 40 pixels: a blinking caret is not a change. Screenshots every
// 30 ms while starting, every 5 ms after a click or while scrolling; they are taken from the root
// window (no window manager: the program's windows are the only ones).
// Prints one line of key=value pairs; times in milliseconds, memory in MiB.
//
// Usage: xwatch [OPTION...] -- PROGRAM [ARG...]   (see Usage() below)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int LightLuma = 200;
constexpr int DarkLuma = 100;
constexpr int MinChangedPixels = 40;
constexpr int MinWindowSide = 100;

struct Area {
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

// An action after the page is complete. Untimed ones prepare (expand a tree, go back a page)
// and are followed by the area settling.
struct Action {
    enum Kind { Click, DoubleClick, Key, TimedClick, Scroll, Visit, Memory } kind;
    double x = 0, y = 0;
    std::string key;
    int count = 0, delay = 0;
};

struct Options {
    Area area;
    int interval = 30;
    int quiet = 1000;
    int timeout = 120000;
    int memoryAfter = 5000;
    int clickInterval = 5;
    int settle = 500;
    double lightFraction = 0.6;
    int darkPixels = 150;
    std::string log = "/dev/null";
    std::string shots;
    std::vector<Action> actions;
    std::vector<std::string> command;
};

double NowMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

void SleepUntil(double ms)
{
    timespec t {};
    t.tv_sec = static_cast<time_t>(ms / 1000);
    t.tv_nsec = static_cast<long>((ms - t.tv_sec * 1000.0) * 1e6);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) { }
}

// A program's window can go away at any time; its errors are not ours.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

std::map<pid_t, pid_t> ParentsOfAll()
{
    std::map<pid_t, pid_t> parents;
    DIR* proc = opendir("/proc");
    if (!proc)
        return parents;
    while (dirent* e = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        parents[pid] = ppid;
    }
    closedir(proc);
    return parents;
}

std::vector<pid_t> Tree(pid_t root)
{
    const auto parents = ParentsOfAll();
    std::vector<pid_t> tree { root };
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, ppid] : parents)
            if (ppid == tree[i])
                tree.push_back(pid);
    return tree;
}

struct Memory {
    double rss = 0, pss = 0;
    std::string parts;
    int processes = 0;
};

Memory TreeMemory(pid_t root)
{
    Memory m;
    for (pid_t pid : Tree(root)) {
        const std::string dir = "/proc/" + std::to_string(pid);
        std::ifstream rollup(dir + "/smaps_rollup");
        double rss = 0, pss = 0;
        std::string key;
        double kb = 0;
        std::string unit;
        bool any = false;
        while (rollup >> key) {
            if (key == "Rss:" || key == "Pss:") {
                rollup >> kb >> unit;
                (key == "Rss:" ? rss : pss) = kb / 1024.0;
                any = true;
            } else {
                rollup.ignore(1 << 20, '\n');
            }
        }
        if (!any)
            continue; // gone, or a kernel thread
        std::ifstream commFile(dir + "/comm");
        std::string comm;
        std::getline(commFile, comm);
        std::replace(comm.begin(), comm.end(), ' ', '_');
        std::replace(comm.begin(), comm.end(), ',', '_');
        char part[160];
        std::snprintf(part, sizeof part, "%s%s:%.0f/%.0f", m.parts.empty() ? "" : ",", comm.c_str(), rss, pss);
        m.parts += part;
        m.rss += rss;
        m.pss += pss;
        ++m.processes;
    }
    return m;
}

int g_helperTimeouts = 0;

// Runs a helper (xdotool) to its end, 10 s at most; the X events it causes are read later.
bool Run(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    int status = 0;
    const double until = NowMs() + 10000;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (NowMs() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ++g_helperTimeouts;
            return false;
        }
        SleepUntil(NowMs() + 2);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

pid_t Spawn(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0 ? pid : -1;
}

class Watcher {
public:
    Watcher(Display* dpy, Options options)
        : m_dpy(dpy)
        , m_root(DefaultRootWindow(dpy))
        , m_o(std::move(options))
    {
        m_pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    }

    int Main();

private:
    struct Frame {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        long light = 0, dark = 0;
    };

    bool StartProgram();
    void ReadEvents();
    bool IsMainWindow(Window w);
    std::optional<Frame> Grab();
    static long Changed(const Frame& a, const Frame& b);
    bool SampleText(const Frame& f) const
    {
        const double total = static_cast<double>(f.width) * f.height;
        return total > 0 && f.light >= m_o.lightFraction * total && f.dark >= m_o.darkPixels;
    }
    void Idle(double ms);
    bool Settle(double from, int interval, double* lastChange, double* firstChange);
    void Pointer(double fx, double fy, int* x, int* y) const;
    void MovePointer(int x, int y);
    void WatchPresses();
    double WaitForPress(double since);
    int Visit(const std::string& key, int count);
    void SaveShot(const std::string& name);
    void EndProgram();
    bool Alive();

    Display* m_dpy;
    Window m_root;
    Options m_o;
    Atom m_pidAtom;
    pid_t m_pid = -1;
    double m_start = 0;
    Window m_window = 0;
    double m_mapped = 0;
    int m_winX = 0, m_winY = 0, m_winW = 0, m_winH = 0;
    std::optional<Frame> m_ref;
    bool m_exited = false;
    int m_xiOpcode = -1;
    int m_presses = 0;
    double m_pressAt = 0;
    int m_exitStatus = 0;
    int m_blankVisits = 0; // pages visited whose first change showed no text
};

bool Watcher::StartProgram()
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    m_start = NowMs();
    m_pid = fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        close(pipeFds[0]);
        const int out = open(m_o.log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        std::vector<char*> args;
        for (auto& a : m_o.command)
            args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        const int e = errno;
        [[maybe_unused]] ssize_t n = write(pipeFds[1], &e, sizeof e);
        _exit(127);
    }
    close(pipeFds[1]);
    int e = 0;
    const ssize_t n = read(pipeFds[0], &e, sizeof e);
    close(pipeFds[0]);
    if (n > 0) {
        std::fprintf(stderr, "xwatch: cannot run %s: %s\n", m_o.command[0].c_str(), std::strerror(e));
        return false;
    }
    return true;
}

bool Watcher::Alive()
{
    if (m_exited)
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_exited = true;
        m_exitStatus = status;
    }
    return !m_exited;
}

bool Watcher::IsMainWindow(Window w)
{
    XWindowAttributes a {};
    if (!XGetWindowAttributes(m_dpy, w, &a) || a.override_redirect || a.width < MinWindowSide
        || a.height < MinWindowSide)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_dpy, w, m_pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
            == Success
        && data && items == 1 && format == 32) {
        const pid_t owner = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
        const auto tree = Tree(m_pid);
        if (std::find(tree.begin(), tree.end(), owner) == tree.end())
            return false;
    } else if (data) {
        XFree(data);
    }
    m_winX = a.x;
    m_winY = a.y;
    m_winW = a.width;
    m_winH = a.height;
    return true;
}

void Watcher::ReadEvents()
{
    while (XPending(m_dpy)) {
        XEvent ev;
        XNextEvent(m_dpy, &ev);
        if (ev.type == MapNotify && !m_window && !ev.xmap.override_redirect && ev.xmap.event == m_root) {
            const double at = NowMs();
            if (IsMainWindow(ev.xmap.window)) {
                m_window = ev.xmap.window;
                m_mapped = at - m_start;
            }
        } else if (ev.type == ConfigureNotify && ev.xconfigure.window == m_window && m_window) {
            m_winX = ev.xconfigure.x;
            m_winY = ev.xconfigure.y;
            m_winW = ev.xconfigure.width;
            m_winH = ev.xconfigure.height;
        } else if (ev.type == UnmapNotify && ev.xunmap.window == m_window) {
            m_window = 0;
        } else if (ev.xcookie.type == GenericEvent && ev.xcookie.extension == m_xiOpcode
            && XGetEventData(m_dpy, &ev.xcookie)) {
            if (ev.xcookie.evtype == XI_RawButtonPress) {
                m_pressAt = NowMs();
                ++m_presses;
            }
            XFreeEventData(m_dpy, &ev.xcookie);
        }
    }
}

std::optional<Watcher::Frame> Watcher::Grab()
{
    const int screenW = DisplayWidth(m_dpy, DefaultScreen(m_dpy));
    const int screenH = DisplayHeight(m_dpy, DefaultScreen(m_dpy));
    int x0 = m_winX + static_cast<int>(std::lround(m_o.area.x0 * m_winW));
    int y0 = m_winY + static_cast<int>(std::lround(m_o.area.y0 * m_winH));
    int x1 = m_winX + static_cast<int>(std::lround(m_o.area.x1 * m_winW));
    int y1 = m_winY + static_cast<int>(std::lround(m_o.area.y1 * m_winH));
    x0 = std::clamp(x0, 0, screenW);
    x1 = std::clamp(x1, 0, screenW);
    y0 = std::clamp(y0, 0, screenH);
    y1 = std::clamp(y1, 0, screenH);
    if (x1 - x0 < 1 || y1 - y0 < 1)
        return std::nullopt;
    XImage* image = XGetImage(
        m_dpy, m_root, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    Frame f;
    f.width = x1 - x0;
    f.height = y1 - y0;
    f.pixels.resize(static_cast<std::size_t>(f.width) * f.height);
    auto shiftOf = [](unsigned long mask) {
        int s = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++s;
        }
        return s;
    };
    const int rs = shiftOf(image->red_mask), gs = shiftOf(image->green_mask), bs = shiftOf(image->blue_mask);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned r = (p & image->red_mask) >> rs, g = (p & image->green_mask) >> gs,
                           b = (p & image->blue_mask) >> bs;
            const unsigned luma = (299 * r + 587 * g + 114 * b) / 1000;
            if (luma >= LightLuma)
                ++f.light;
            else if (luma < DarkLuma)
                ++f.dark;
            f.pixels[static_cast<std::size_t>(y) * f.width + x] = (r << 16) | (g << 8) | b;
        }
    XDestroyImage(image);
    return f;
}

long Watcher::Changed(const Frame& a, const Frame& b)
{
    if (a.width != b.width || a.height != b.height)
        return static_cast<long>(std::max(a.pixels.size(), b.pixels.size()));
    long n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

void Watcher::Idle(double ms)
{
    const double until = NowMs() + ms;
    while (NowMs() < until) {
        ReadEvents();
        SleepUntil(std::min(until, NowMs() + 20));
    }
}

// Screenshots from `from` until no change for the settle time; the times are since `from`.
bool Watcher::Settle(double from, int interval, double* lastChange, double* firstChange)
{
    double last = -1, first = -1;
    double next = from;
    while (true) {
        ReadEvents();
        const double t = NowMs();
        if (t - from > m_o.timeout / 4.0)
            break;
        if (auto f = Grab()) {
            if (!m_ref || Changed(*m_ref, *f) >= MinChangedPixels) {
                if (first < 0)
                    first = t - from;
                last = t - from;
                m_ref = std::move(f);
            }
        }
        if (t - from - std::max(last, 0.0) >= m_o.settle)
            break;
        next += interval;
        SleepUntil(std::max(next, NowMs()));
    }
    if (lastChange)
        *lastChange = last;
    if (firstChange)
        *firstChange = first;
    return last >= 0;
}

void Watcher::Pointer(double fx, double fy, int* x, int* y) const
{
    *x = m_winX + static_cast<int>(std::lround(fx * m_winW));
    *y = m_winY + static_cast<int>(std::lround(fy * m_winH));
}

// Raw button presses reach every client that asks on the root window, whoever gets the click:
// a click is timed from the press itself, not from xdotool's start (tens of ms here).
void Watcher::WatchPresses()
{
    int event = 0, error = 0, major = 2, minor = 0;
    if (!XQueryExtension(m_dpy, "XInputExtension", &m_xiOpcode, &event, &error)
        || XIQueryVersion(m_dpy, &major, &minor) != Success) {
        m_xiOpcode = -1;
        return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask { XIAllDevices, static_cast<int>(sizeof bits), bits };
    XISelectEvents(m_dpy, m_root, &mask, 1);
}

// The time of the next press after `since`, read as it arrives; without XInput 2, `since`.
double Watcher::WaitForPress(double since)
{
    const int before = m_presses;
    while (m_xiOpcode >= 0 && m_presses == before && NowMs() - since < 10000) {
        pollfd p { ConnectionNumber(m_dpy), POLLIN, 0 };
        poll(&p, 1, 1);
        ReadEvents();
    }
    return m_presses > before ? m_pressAt : since;
}

// xdotool's own --sync waits forever when the pointer is already there: wait here instead.
void Watcher::MovePointer(int x, int y)
{
    Run({ "xdotool", "mousemove", std::to_string(x), std::to_string(y) });
    const double until = NowMs() + 1000;
    while (NowMs() < until) {
        Window root = 0, child = 0;
        int rx = -1, ry = -1, wx = 0, wy = 0;
        unsigned mask = 0;
        if (XQueryPointer(m_dpy, m_root, &root, &child, &rx, &ry, &wx, &wy, &mask) && rx == x && ry == y)
            return;
        SleepUntil(NowMs() + 2);
    }
}

// Presses the key up to count times, each once the page of the one before has changed the area:
// every page visited is drawn, so whatever it loads is loaded. Three presses in a row that change
// nothing (2 s each) end it: the end of the list. Returns the presses that changed the area.
int Watcher::Visit(const std::string& key, int count)
{
    const KeyCode code = XKeysymToKeycode(m_dpy, XStringToKeysym(key.c_str()));
    int changes = 0;
    for (int i = 0, unchanged = 0; code && i < count && unchanged < 3 && Alive(); ++i) {
        if (!m_ref)
            m_ref = Grab();
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        XFlush(m_dpy);
        const double from = NowMs();
        bool changed = false;
        while (!changed && NowMs() - from < 2000) {
            ReadEvents();
            if (auto f = Grab(); f && (!m_ref || Changed(*m_ref, *f) >= MinChangedPixels)) {
                const bool blank = !SampleText(*f);
                m_blankVisits += blank;
                m_ref = std::move(f);
                if (blank)
                    SaveShot("blank" + std::to_string(m_blankVisits));
                changed = true;
            } else {
                SleepUntil(NowMs() + m_o.clickInterval);
            }
        }
        changes += changed;
        unchanged = changed ? 0 : unchanged + 1;
    }
    Settle(NowMs(), m_o.clickInterval, nullptr, nullptr);
    return changes;
}

void Watcher::SaveShot(const std::string& name)
{
    if (m_o.shots.empty() || !m_ref)
        return;
    std::FILE* out = std::fopen((m_o.shots + "/" + name + ".ppm").c_str(), "wb");
    if (!out)
        return;
    std::fprintf(out, "P6\n%d %d\n255\n", m_ref->width, m_ref->height);
    for (std::uint32_t p : m_ref->pixels) {
        const unsigned char rgb[3] = { static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
            static_cast<unsigned char>(p) };
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

// SIGTERM to the whole tree, as a session ending would; what is left after 5 s is killed.
void Watcher::EndProgram()
{
    if (!Alive())
        return;
    const auto tree = Tree(m_pid);
    for (pid_t pid : tree)
        kill(pid, SIGTERM);
    const double until = NowMs() + 5000;
    while (Alive() && NowMs() < until)
        SleepUntil(NowMs() + 20);
    for (pid_t pid : tree)
        kill(pid, SIGKILL);
    while (Alive())
        SleepUntil(NowMs() + 10);
}

std::string Join(const std::vector<double>& values)
{
    std::string s;
    for (double v : values) {
        char part[32];
        std::snprintf(part, sizeof part, "%s%.1f", s.empty() ? "" : ",", v);
        s += part;
    }
    return s.empty() ? "none" : s;
}

int Watcher::Main()
{
    XSelectInput(m_dpy, m_root, SubstructureNotifyMask);
    WatchPresses();
    XSync(m_dpy, False);
    if (!StartProgram())
        return 127;

    std::string out = "xwatch pid=" + std::to_string(m_pid);
    auto add = [&out](const char* key, double v) {
        char part[64];
        if (v < 0)
            std::snprintf(part, sizeof part, " %s=none", key);
        else
            std::snprintf(part, sizeof part, " %s=%.1f", key, v);
        out += part;
    };
    auto finish = [&](int rc) {
        EndProgram();
        std::printf("%s\n", out.c_str());
        std::fflush(stdout);
        return rc;
    };

    const int xfd = ConnectionNumber(m_dpy);
    while (!m_window) {
        ReadEvents();
        if (m_window)
            break;
        if (!Alive() || NowMs() - m_start > m_o.timeout) {
            add("mapped", -1);
            out += m_exited ? " error=exited" : " error=timeout";
            return finish(2);
        }
        pollfd p { xfd, POLLIN, 0 };
        poll(&p, 1, 5);
    }
    add("mapped", m_mapped);
    XSelectInput(m_dpy, m_window, StructureNotifyMask);

    // From the mapping on: the first frame with sample text, then quiet for the quiet time.
    double first = -1, lastChange = -1;
    double next = NowMs();
    while (true) {
        ReadEvents();
        const double t = NowMs();
        if (t - m_start > m_o.timeout || !Alive())
            break;
        if (auto f = m_window ? Grab() : std::nullopt) {
            const bool sample = SampleText(*f);
            if (!m_ref || Changed(*m_ref, *f) >= MinChangedPixels) {
                lastChange = t - m_start;
                m_ref = std::move(f);
                if (first < 0 && sample)
                    SaveShot("first");
            }
            if (first < 0 && sample)
                first = t - m_start;
        }
        if (first >= 0 && t - m_start - lastChange >= m_o.quiet)
            break;
        next += m_o.interval;
        SleepUntil(std::max(next, NowMs()));
    }
    add("first", first);
    add("complete", first < 0 ? -1 : std::max(first, lastChange));
    if (first < 0) {
        out += Alive() ? " error=timeout" : " error=exited";
        return finish(3);
    }
    SaveShot("complete");

    if (m_o.memoryAfter > 0) {
        Idle(m_o.memoryAfter);
        const Memory m = TreeMemory(m_pid);
        add("rss", m.rss);
        add("pss", m.pss);
        out += " procs=" + std::to_string(m.processes) + " tree=" + (m.parts.empty() ? "none" : m.parts);
    }

    std::vector<double> clicks, clickFirsts, pressLags;
    int missed = 0, visited = 0;
    double scrollStall = -1, scrollMs = -1;
    int scrollChanges = -1;
    for (const Action& a : m_o.actions) {
        if (!Alive())
            break;
        int x = 0, y = 0;
        Pointer(a.x, a.y, &x, &y);
        switch (a.kind) {
        case Action::Click:
        case Action::DoubleClick:
            MovePointer(x, y);
            Run({ "xdotool", "click", "--repeat", a.kind == Action::Click ? "1" : "2", "--delay", "80", "1" });
            Settle(NowMs(), m_o.clickInterval, nullptr, nullptr);
            break;
        case Action::Key:
            Run({ "xdotool", "key", a.key });
            Settle(NowMs(), m_o.clickInterval, nullptr, nullptr);
            break;
        case Action::Visit:
            visited += Visit(a.key, a.count);
            break;
        case Action::Memory: {
            Idle(m_o.memoryAfter);
            const Memory m = TreeMemory(m_pid);
            char part[96];
            std::snprintf(part, sizeof part, " mem_%s=%.1f/%.1f/%d", a.key.c_str(), m.rss, m.pss, visited);
            out += part;
            out += " tree_" + a.key + "=" + (m.parts.empty() ? "none" : m.parts);
            SaveShot("memory-" + a.key);
            break;
        }
        case Action::TimedClick: {
            MovePointer(x, y);
            Settle(NowMs(), m_o.clickInterval, nullptr, nullptr); // hover effects are not the page
            m_ref = Grab();
            const double spawned = NowMs();
            const pid_t helper = Spawn({ "xdotool", "click", "1" });
            const double at = WaitForPress(spawned);
            pressLags.push_back(at - spawned);
            double last = -1, firstChange = -1;
            Settle(at, m_o.clickInterval, &last, &firstChange);
            if (helper > 0 && waitpid(helper, nullptr, WNOHANG) == 0) {
                kill(helper, SIGKILL);
                waitpid(helper, nullptr, 0);
                ++g_helperTimeouts;
            }
            if (last < 0) {
                ++missed;
            } else {
                clicks.push_back(last);
                clickFirsts.push_back(firstChange);
                SaveShot("click" + std::to_string(clicks.size()));
            }
            break;
        }
        case Action::Scroll: {
            MovePointer(x, y);
            Settle(NowMs(), m_o.clickInterval, nullptr, nullptr);
            m_ref = Grab();
            const pid_t helper = Spawn(
                { "xdotool", "click", "--repeat", std::to_string(a.count), "--delay", std::to_string(a.delay), "5" });
            const double at = WaitForPress(NowMs());
            // Until the wheel steps are all sent and the page has caught up with them: a frame
            // counts when it changed and shows sample text (a blank area while tiles are being
            // drawn is a stall too); the quiet time at the end is not a stall.
            double last = at, stall = 0;
            int changes = 0;
            bool running = helper > 0, drawn = true;
            while ((running || !drawn || NowMs() - last < m_o.settle) && Alive() && NowMs() - at < m_o.timeout / 4.0) {
                ReadEvents();
                const double t = NowMs();
                if (auto f = Grab()) {
                    drawn = SampleText(*f);
                    if (!m_ref || Changed(*m_ref, *f) >= MinChangedPixels) {
                        if (drawn) {
                            stall = std::max(stall, t - last);
                            last = t;
                            ++changes;
                        }
                        m_ref = std::move(f);
                    }
                }
                if (running)
                    running = waitpid(helper, nullptr, WNOHANG) == 0;
                SleepUntil(t + m_o.clickInterval);
            }
            if (running) {
                kill(helper, SIGKILL);
                waitpid(helper, nullptr, 0);
            }
            if (!drawn) {
                stall = std::max(stall, NowMs() - last);
                out += " scroll_blank_at_end=1";
            }
            scrollStall = stall;
            scrollChanges = changes;
            scrollMs = last - at;
            SaveShot("scrolled");
            break;
        }
        }
    }
    if (!clicks.empty() || missed) {
        out += " clicks=" + Join(clicks) + " click_first=" + Join(clickFirsts);
        out += " clicks_missed=" + std::to_string(missed);
        out += " press_lag=" + Join(pressLags);
    }
    if (visited)
        out += " visited=" + std::to_string(visited) + " visit_blank=" + std::to_string(m_blankVisits);
    if (scrollChanges >= 0) {
        add("scroll_max_stall", scrollStall);
        out += " scroll_changes=" + std::to_string(scrollChanges);
        add("scroll_ms", scrollMs);
    }
    if (g_helperTimeouts)
        out += " helper_timeouts=" + std::to_string(g_helperTimeouts);
    if (!Alive())
        out += " error=exited";
    return finish(Alive() ? 0 : 4);
}

void Usage()
{
    std::fprintf(stderr,
        "usage: xwatch [OPTION...] -- PROGRAM [ARG...]\n"
        "  --area X0,Y0,X1,Y1    the preview area in fractions of the main window (0,0,1,1)\n"
        "  --interval MS         screenshots while starting (30)\n"
        "  --quiet MS            the page is complete after no change for this long (1000)\n"
        "  --timeout MS          give up (120000)\n"
        "  --memory-after MS     memory this long after the page is complete; 0: none (5000)\n"
        "  --click-interval MS   screenshots after a click or while scrolling (5)\n"
        "  --settle MS           a click's page is drawn when no change follows for this long (500)\n"
        "  --light-fraction F    sample text: at least this share of light pixels (0.6)\n"
        "  --dark-pixels N       sample text: at least this many dark pixels (150)\n"
        "  --log FILE            the program's output (/dev/null)\n"
        "  --shots DIR           save the area as PPM at first, complete and after each click\n"
        "  --do ACTION           after the memory, in order (points in fractions of the window):\n"
        "      click:X,Y  dclick:X,Y  key:NAME      untimed, each followed by the area settling\n"
        "      time-click:X,Y                       a timed click\n"
        "      scroll:X,Y,COUNT,DELAY               COUNT wheel steps DELAY ms apart, timing stalls\n"
        "      visit:KEY,COUNT                      KEY pressed up to COUNT times, each once the area changed\n"
        "      memory:LABEL                         the tree's memory, after the memory-after time\n");
}

bool ParseArea(const char* s, Area* a)
{
    return std::sscanf(s, "%lf,%lf,%lf,%lf", &a->x0, &a->y0, &a->x1, &a->y1) == 4;
}

bool ParseAction(const std::string& s, Action* a)
{
    const auto colon = s.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string kind = s.substr(0, colon), rest = s.substr(colon + 1);
    if (kind == "key") {
        a->kind = Action::Key;
        a->key = rest;
        return !rest.empty();
    }
    if (kind == "visit") {
        a->kind = Action::Visit;
        const auto comma = rest.find(',');
        if (comma == std::string::npos)
            return false;
        a->key = rest.substr(0, comma);
        a->count = std::atoi(rest.c_str() + comma + 1);
        return !a->key.empty() && a->count >= 0;
    }
    if (kind == "memory") {
        a->kind = Action::Memory;
        a->key = rest;
        return !rest.empty() && rest.find_first_of(" =") == std::string::npos;
    }
    if (kind == "scroll") {
        a->kind = Action::Scroll;
        return std::sscanf(rest.c_str(), "%lf,%lf,%d,%d", &a->x, &a->y, &a->count, &a->delay) == 4;
    }
    if (kind == "click")
        a->kind = Action::Click;
    else if (kind == "dclick")
        a->kind = Action::DoubleClick;
    else if (kind == "time-click")
        a->kind = Action::TimedClick;
    else
        return false;
    return std::sscanf(rest.c_str(), "%lf,%lf", &a->x, &a->y) == 2;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) {
            Usage();
            return 64;
        }
        const char* v = argv[++i];
        bool ok = true;
        if (a == "--area")
            ok = ParseArea(v, &o.area);
        else if (a == "--interval")
            o.interval = std::atoi(v);
        else if (a == "--quiet")
            o.quiet = std::atoi(v);
        else if (a == "--timeout")
            o.timeout = std::atoi(v);
        else if (a == "--memory-after")
            o.memoryAfter = std::atoi(v);
        else if (a == "--click-interval")
            o.clickInterval = std::atoi(v);
        else if (a == "--settle")
            o.settle = std::atoi(v);
        else if (a == "--light-fraction")
            o.lightFraction = std::atof(v);
        else if (a == "--dark-pixels")
            o.darkPixels = std::atoi(v);
        else if (a == "--log")
            o.log = v;
        else if (a == "--shots")
            o.shots = v;
        else if (a == "--do") {
            Action action {};
            ok = ParseAction(v, &action);
            o.actions.push_back(action);
        } else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "xwatch: bad option %s %s\n", a.c_str(), v);
            Usage();
            return 64;
        }
    }
    for (; i < argc; ++i)
        o.command.emplace_back(argv[i]);
    if (o.command.empty() || o.interval < 1 || o.clickInterval < 1) {
        Usage();
        return 64;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "xwatch: cannot open the display\n");
        return 69;
    }
    XSetErrorHandler(IgnoreXError);
    Watcher w(dpy, std::move(o));
    const int rc = w.Main();
    XCloseDisplay(dpy);
    return rc;
}
