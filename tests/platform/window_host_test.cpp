// The window host under a real X server: a small program is clicked and typed
// at with xdotool, the window is looked at through the X library, and closed
// as a window manager would close it. Each test starts a virtual X server of
// its own, so that tests running side by side cannot click each other's
// windows; without a display (and so no X at all) the tests are skipped.
//
// Nothing here sleeps for a fixed time and then looks: every wait looks again
// and again until what it waits for is there (the window mapped, a picture
// drawn, a size reached) or ten seconds have passed, so that a slow machine
// (a sanitizer build beside other work) only takes longer.
#include <gtest/gtest.h>
// After the test framework, whose names the X library's macros would clash with.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <png.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics.h"

extern char** environ;

namespace quanvex {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Asks until the answer is yes, for up to the given time; the last answer.
bool Eventually(const std::function<bool()>& answer, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (answer())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
}

// Waits up to ten seconds for a file to hold a text.
bool WaitForText(const fs::path& path, const std::string& text)
{
    return Eventually([&] { return ReadText(path).find(text) != std::string::npos; });
}

// While it lives, errors of the X server are noted instead of ending the test:
// a window looked at may vanish (or change its size) between two requests.
class XErrorsTolerated {
public:
    explicit XErrorsTolerated(Display* display) : display_(display)
    {
        XSync(display_, False);
        errors_ = 0;
        previous_ = XSetErrorHandler(&Note);
    }
    ~XErrorsTolerated()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    XErrorsTolerated(const XErrorsTolerated&) = delete;
    XErrorsTolerated& operator=(const XErrorsTolerated&) = delete;

    // Whether a request since the guard began failed.
    bool Failed()
    {
        XSync(display_, False);
        return errors_ > 0;
    }

private:
    static int Note(Display*, XErrorEvent*)
    {
        ++errors_;
        return 0;
    }

    static inline int errors_ = 0;
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

// A window's title as a window manager shows it (UTF-8), else its old name;
// empty for a window that has gone.
std::string TitleOf(Display* display, Window window)
{
    XErrorsTolerated tolerated(display);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    } else if (char* name = nullptr; XFetchName(display, window, &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    return tolerated.Failed() ? std::string() : title;
}

bool Viewable(Display* display, Window window)
{
    XErrorsTolerated tolerated(display);
    XWindowAttributes attributes{};
    const bool got = XGetWindowAttributes(display, window, &attributes) != 0;
    return !tolerated.Failed() && got && attributes.map_state == IsViewable;
}

// The mapped window of that title under the given one (a window manager puts
// each window in a frame of its own), or 0. Windows that vanish while they
// are looked at are passed over.
Window FindShownWindow(Display* display, Window under, const std::string& title)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    {
        XErrorsTolerated tolerated(display);
        if (XQueryTree(display, under, &root, &parent, &children, &count) == 0 || tolerated.Failed())
            return 0;
    }
    std::vector<Window> found(children, children + count);
    if (children != nullptr)
        XFree(children);
    for (Window child : found) {
        if (TitleOf(display, child) == title && Viewable(display, child))
            return child;
        if (Window inside = FindShownWindow(display, child, title); inside != 0)
            return inside;
    }
    return 0;
}

std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            text += buffer;
        pclose(pipe);
    }
    return text;
}

struct WindowPicture {
    XImage* image = nullptr;
    WindowPicture() = default;
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;
    WindowPicture& operator=(WindowPicture&& other) noexcept
    {
        std::swap(image, other.image);
        return *this;
    }
    ~WindowPicture()
    {
        if (image != nullptr)
            XDestroyImage(image);
    }
    Rgb At(int x, int y) const
    {
        unsigned long pixel = XGetPixel(image, x, y);
        return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                static_cast<std::uint8_t>(pixel)};
    }
};

bool SameColour(const Rgb& a, const Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

::testing::AssertionResult ColourAt(const WindowPicture& picture, int x, int y, const Rgb& expected)
{
    Rgb got = picture.At(x, y);
    if (SameColour(got, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window pixel " << x << "," << y << " is " << int(got.r) << ","
                                         << int(got.g) << "," << int(got.b);
}

class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display";
        StartPrivateServer();
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        directory = fs::temp_directory_path() / ("quanvex_window_test_" + std::to_string(getpid()));
        fs::remove_all(directory);
        fs::create_directories(directory);
    }

    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (display != nullptr)
            XCloseDisplay(display);
        if (managerPid > 0) {
            kill(managerPid, SIGTERM);
            waitpid(managerPid, nullptr, 0);
        }
        if (serverPid > 0) {
            kill(serverPid, SIGTERM);
            waitpid(serverPid, nullptr, 0);
        }
        if (!directory.empty())
            fs::remove_all(directory);
    }

    // A virtual X server on a free display, which becomes this test's
    // DISPLAY. Where Xvfb is missing the given display is used.
    void StartPrivateServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::string fdText = std::to_string(fds[1]);
        char* arguments[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), fdText.data(),
                             const_cast<char*>("-screen"), const_cast<char*>("0"),
                             const_cast<char*>("1280x1024x24"), const_cast<char*>("-nolisten"),
                             const_cast<char*>("tcp"), nullptr};
        if (posix_spawnp(&serverPid, "Xvfb", nullptr, nullptr, arguments, environ) != 0)
            serverPid = 0;
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (serverPid > 0 && poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            setenv("DISPLAY", (":" + number).c_str(), 1);
    }

    void StartDemo(int scale)
    {
        StartProgram({QUANVEX_WINDOW_DEMO, "--scale", std::to_string(scale), directory.string()},
                     "QUANVEX window demo");
    }

    void StartProgram(std::vector<std::string> command, const std::string& title)
    {
        // In a sanitizer build the demo is checked for memory errors but not
        // for leaks: the libraries under SDL (desktop bus, audio plug-ins it
        // loads and unloads) keep blocks for the life of the process that
        // cannot be told apart from ours once their plug-ins are gone.
        std::string addressOptions = "detect_leaks=0";
        if (const char* given = std::getenv("ASAN_OPTIONS"))
            addressOptions = std::string(given) + ":" + addressOptions;
        setenv("ASAN_OPTIONS", addressOptions.c_str(), 1);
        std::vector<char*> arguments;
        for (std::string& argument : command)
            arguments.push_back(argument.data());
        arguments.push_back(nullptr);
        // Standard error goes to a file when the test reads it.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int spawned = posix_spawn(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0);
        // A start in a sanitizer build may take longer than other waits.
        Eventually([&] { return (window = FindShownWindow(display, DefaultRootWindow(display), title)) != 0; },
                   20s);
        ASSERT_NE(window, 0u) << "the window did not appear";
    }

    // Starts openbox and waits until it manages the screen; false where it is
    // not installed.
    bool StartWindowManager()
    {
        char* arguments[] = {const_cast<char*>("openbox"), nullptr};
        if (posix_spawnp(&managerPid, "openbox", nullptr, nullptr, arguments, environ) != 0) {
            managerPid = 0;
            return false;
        }
        // A window manager names itself on the root window once it runs.
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        const bool running = Eventually([&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                                  XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                               count == 1;
            if (data != nullptr)
                XFree(data);
            return named;
        });
        EXPECT_TRUE(running) << "the window manager did not start";
        return running;
    }

    // The demo at scale 1 under openbox, once it has its size; false where
    // no window manager is installed.
    bool StartDemoUnderWindowManager()
    {
        if (!StartWindowManager())
            return false;
        StartDemo(1);
        EXPECT_EQ(SizeBecomes("640x480"), "640x480");
        return true;
    }

    // The window's size now, as "640x480"; empty when it cannot be asked.
    std::string Size()
    {
        XErrorsTolerated tolerated(display);
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) == 0 || tolerated.Failed())
            return "";
        return std::to_string(attributes.width) + "x" + std::to_string(attributes.height);
    }

    // Asks for the size until it is the expected one, for up to ten seconds;
    // the last size seen.
    std::string SizeBecomes(const std::string& expected)
    {
        std::string now;
        Eventually([&] { return (now = Size()) == expected; });
        return now;
    }

    void Xdotool(const std::string& arguments)
    {
        ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
    }

    // The window's picture, once the window is at least that large.
    void Grab(WindowPicture& picture, int width, int height)
    {
        Eventually([&] { return TryGrab(picture, width, height); });
        ASSERT_NE(picture.image, nullptr) << "no picture of " << width << " x " << height;
    }

    bool TryGrab(WindowPicture& picture, int width, int height)
    {
        XErrorsTolerated tolerated(display);
        picture = WindowPicture();
        picture.image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        return !tolerated.Failed() && picture.image != nullptr;
    }

    // Looks at the window until its picture passes the check, for up to ten
    // seconds; false when it never did (the picture then is the last look).
    bool PictureBecomes(WindowPicture& picture, int width, int height,
                        const std::function<bool(const WindowPicture&)>& check)
    {
        return Eventually([&] { return TryGrab(picture, width, height) && check(picture); });
    }

    std::string WindowTitle() { return TitleOf(display, window); }

    // As a window manager does it: the window is asked to close.
    void CloseWindow()
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }

    // The demo's exit code, or -1 when it did not end within ten seconds.
    int WaitForExit()
    {
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    // The viewer's file chooser is up: it keeps the screen under it in band
    // files of the working directory before it draws itself.
    static bool ChooserUp() { return fs::exists("v_1") && fs::exists("v_2") && fs::exists("v_3"); }

    Display* display = nullptr;
    fs::path directory;
    pid_t serverPid = 0;
    pid_t managerPid = 0;
    pid_t pid = 0;
    Window window = 0;
    std::string errorFile;
};

TEST_F(WindowHostTest, ClicksAndKeysReachTheProgramAndThePictureIsScaledWithTheCursorOnTop)
{
    StartDemo(2);
    Xdotool("mousemove --window " + std::to_string(window) + " 200 100 click 1");
    ASSERT_TRUE(WaitForText(directory / "clicks.txt", "100 50\n"))
        << ReadText(directory / "clicks.txt") << " display " << std::getenv("DISPLAY") << " window " << window
        << " pointer " << Output("xdotool getmouselocation") << Output("xdotool getwindowgeometry " + std::to_string(window));

    Xdotool("type --window " + std::to_string(window) + " rs");
    Xdotool("key --window " + std::to_string(window) + " Return Up F1");
    ASSERT_TRUE(WaitForText(directory / "keys.txt", "114\n115\n13\n0\n72\n0\n59\n"))
        << ReadText(directory / "keys.txt");

    // A picture is shown at most every 16 ms: looked at until the light-red
    // square of 'r' is there.
    WindowPicture picture;
    const Rgb black = StandardPalette[Black];
    const Rgb white = StandardPalette[White];
    EXPECT_TRUE(PictureBecomes(picture, 1280, 960, [](const WindowPicture& shown) {
        return SameColour(shown.At(2 * 620, 2 * 20), StandardPalette[LightRed]);
    }));
    // Each screen pixel is a 2 x 2 block: the yellow mark at (100..109, 50..59).
    EXPECT_TRUE(ColourAt(picture, 2 * 109, 2 * 52, StandardPalette[Yellow]));
    EXPECT_TRUE(ColourAt(picture, 2 * 108 + 1, 2 * 53 + 1, StandardPalette[Yellow]));
    EXPECT_TRUE(ColourAt(picture, 2 * 110, 2 * 52, StandardPalette[Blue]));
    EXPECT_TRUE(ColourAt(picture, 150, 150, StandardPalette[Green]));
    EXPECT_TRUE(ColourAt(picture, 1279, 959, StandardPalette[Blue]));
    // The arrow over it, its tip at the pointer: black edge, white inside.
    EXPECT_TRUE(ColourAt(picture, 200, 100, black));
    EXPECT_TRUE(ColourAt(picture, 2 * 101, 2 * 51, white));
    EXPECT_TRUE(ColourAt(picture, 2 * 101 + 1, 2 * 51 + 1, white));
    EXPECT_TRUE(ColourAt(picture, 2 * 102, 2 * 51, black));
    EXPECT_TRUE(ColourAt(picture, 2 * 104, 2 * 58, white));
    EXPECT_TRUE(ColourAt(picture, 2 * 109 + 1, 2 * 59 + 1, white));   // the arrow's widest row
    EXPECT_TRUE(ColourAt(picture, 2 * 110, 2 * 59, black));

    // The framebuffer never holds the cursor: its picture is yellow there.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (directory / "shot.png").c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    std::size_t at = (51 * 640 + 101) * 3;
    EXPECT_EQ(rgb[at], 255);
    EXPECT_EQ(rgb[at + 1], 255);
    EXPECT_EQ(rgb[at + 2], 85);

    CloseWindow();
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadText(directory / "closed.txt"), "closed\n");
}

TEST_F(WindowHostTest, ClosingTheWindowWhileIdleEndsTheProgramAtOnce)
{
    StartDemo(1);
    // Idle: the demo has drawn its screen and waits for input.
    WindowPicture picture;
    EXPECT_TRUE(PictureBecomes(picture, 640, 480, [](const WindowPicture& shown) {
        return SameColour(shown.At(50, 50), StandardPalette[Green]) &&
               SameColour(shown.At(300, 300), StandardPalette[Blue]);
    }));
    CloseWindow();
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadText(directory / "closed.txt"), "closed\n");
}

// A window manager may give the window another size: the picture stays whole
// pixels, centred, and a press in the border around it is no click.
TEST_F(WindowHostTest, AResizedWindowCentresThePictureAndIgnoresPressesInItsBorder)
{
    StartDemo(2);
    std::string id = std::to_string(window);
    Xdotool("windowsize --sync " + id + " 1000 700");   // room for scale 1: borders of 180 and 110
    // The picture is looked at until the viewer has redrawn it in its new
    // place; only then do the clicks mean what they are meant to.
    WindowPicture picture;
    EXPECT_TRUE(PictureBecomes(picture, 1000, 700, [](const WindowPicture& shown) {
        return ColourAt(shown, 180 + 50, 110 + 50, StandardPalette[Green]) &&
               ColourAt(shown, 180 + 639, 110 + 479, StandardPalette[Blue]);
    }));
    Xdotool("mousemove --window " + id + " 5 5 click 1");
    Xdotool("mousemove --window " + id + " 280 160 click 1");
    ASSERT_TRUE(WaitForText(directory / "clicks.txt", "100 50\n")) << ReadText(directory / "clicks.txt");
    EXPECT_EQ(ReadText(directory / "clicks.txt"), "100 50\n");
    EXPECT_TRUE(ColourAt(picture, 179, 109, StandardPalette[Black]));
    EXPECT_TRUE(ColourAt(picture, 180 + 50, 110 + 50, StandardPalette[Green]));
    EXPECT_TRUE(ColourAt(picture, 180 + 639, 110 + 479, StandardPalette[Blue]));
    EXPECT_TRUE(ColourAt(picture, 180 + 640, 110 + 479, StandardPalette[Black]));
    CloseWindow();
    EXPECT_EQ(WaitForExit(), 0);
}

// The viewer itself opens its file chooser at the start, which keeps the
// screen in band files; closing the window then must leave none behind.
TEST_F(WindowHostTest, ClosingTheViewerWithItsChooserOpenLeavesNoBandFiles)
{
    fs::copy(fs::path(QUANVEX_SOURCE_DIR) / "examples", directory / "examples", fs::copy_options::recursive);
    fs::path previous = fs::current_path();
    fs::current_path(directory / "examples");
    StartProgram({QUANVEX_PROGRAM, "--scale", "1"}, "QUANVEX");
    EXPECT_TRUE(Eventually(ChooserUp));
    CloseWindow();
    EXPECT_EQ(WaitForExit(), 0);
    for (const char* name : {"v_1", "v_2", "v_3"})
        EXPECT_FALSE(fs::exists(name)) << name;
    fs::current_path(previous);
}

// The viewer as a user meets it: a drag turns the crystal, the wheel zooms,
// F1 shows the help and Escape takes it away, the window can be resized (the
// picture stays whole-pixel sharp and centred) and made full screen, its
// title names the open file, and its close button ends the program with 0.
// The beeps at the zoom bound open the sound: on this machine without a card
// the audio driver fails, and says nothing.
TEST_F(WindowHostTest, TheViewerTurnsZoomsHelpsResizesAndGoesFullScreen)
{
    fs::copy(fs::path(QUANVEX_SOURCE_DIR) / "examples", directory / "examples", fs::copy_options::recursive);
    fs::path previous = fs::current_path();
    fs::current_path(directory / "examples");
    errorFile = (directory / "stderr.txt").string();
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    StartProgram({QUANVEX_PROGRAM, "--scale", "1"}, "QUANVEX");
    unsetenv("SDL_AUDIODRIVER");
    const std::string id = std::to_string(window);
    Xdotool("windowmove --sync " + id + " 0 0");
    ASSERT_TRUE(Eventually(ChooserUp));
    Xdotool("mousemove --window " + id + " 60 98 click 1");
    EXPECT_TRUE(Eventually([&] { return WindowTitle() == "QUANVEX \u2014 ALBITE.IND"; })) << WindowTitle();

    const auto pictureDifference = [](const WindowPicture& a, const WindowPicture& b) {
        int differing = 0;
        for (int y = 57; y <= 444; ++y)
            for (int x = 74; x <= 616; ++x)
                differing += !SameColour(a.At(x, y), b.At(x, y));
        return differing;
    };
    // Each picture is taken with the pointer outside the window, where the
    // cursor stays at the screen's edge, once the viewer has answered: the
    // window shows what is expected and two looks in a row agree.
    const auto take = [&](WindowPicture& picture, int width, int height,
                          const std::function<bool(const WindowPicture&)>& answered) {
        Xdotool("mousemove 1279 1023");
        WindowPicture previous;
        Grab(previous, width, height);
        for (int look = 0; look < 100; ++look) {
            std::this_thread::sleep_for(200ms);
            picture = WindowPicture();
            Grab(picture, width, height);
            if (pictureDifference(previous, picture) == 0 && answered(picture))
                return;
            std::swap(previous.image, picture.image);
        }
    };
    // The crystal is drawn: much of the picture area is unlike its paper.
    const auto crystalShown = [](const WindowPicture& now) {
        int ink = 0;
        for (int y = 57; y <= 444; y += 2)
            for (int x = 74; x <= 616; x += 2)
                ink += !SameColour(now.At(x, y), now.At(75, 58));
        return ink > 500;
    };
    WindowPicture start, dragged, zoomed, help, closed;
    take(start, 640, 480, crystalShown);
    EXPECT_TRUE(crystalShown(start));
    // The viewer reads the mouse as its driver reports it, a poll at a time: a
    // busy machine must not let the whole drag pass between two polls.
    Xdotool("mousemove --window " + id + " 250 250 mousedown 1 sleep 0.3 mousemove --window " + id +
            " 280 260 sleep 0.3 mousemove --window " + id + " 330 270 sleep 0.3 mouseup 1");
    take(dragged, 640, 480, [&](const WindowPicture& now) { return pictureDifference(start, now) > 500; });
    EXPECT_GT(pictureDifference(start, dragged), 500);
    Xdotool("mousemove --window " + id + " 300 250 click 4");
    take(zoomed, 640, 480, [&](const WindowPicture& now) { return pictureDifference(dragged, now) > 500; });
    EXPECT_GT(pictureDifference(dragged, zoomed), 500);
    Xdotool("key --window " + id + " F1");
    take(help, 640, 480, [&](const WindowPicture& now) { return pictureDifference(zoomed, now) > 5000; });
    EXPECT_GT(pictureDifference(zoomed, help), 5000);
    Xdotool("key --window " + id + " Escape");
    take(closed, 640, 480, [&](const WindowPicture& now) { return pictureDifference(zoomed, now) == 0; });
    EXPECT_EQ(pictureDifference(zoomed, closed), 0);

    // Resized to 1280 x 1000: twice the size, 20 rows of border above and below.
    Xdotool("windowsize --sync " + id + " 1280 1000");
    const auto unlikeClosed = [&](const WindowPicture& large) {
        int unlike = 0;
        for (int y = 0; y < 480; y += 3)
            for (int x = 0; x < 640; x += 3)
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        unlike += !SameColour(large.At(2 * x + dx, 20 + 2 * y + dy), closed.At(x, y));
        return unlike;
    };
    WindowPicture large;
    take(large, 1280, 1000, [&](const WindowPicture& now) { return unlikeClosed(now) == 0; });
    const int unlike = unlikeClosed(large);
    EXPECT_EQ(unlike, 0);
    EXPECT_TRUE(ColourAt(large, 640, 19, StandardPalette[Black]));
    EXPECT_TRUE(ColourAt(large, 640, 980, StandardPalette[Black]));

    // Zoomed out to the bound: the beeps open (or fail to open) the sound.
    // The picture holds still once the wheel's notches are all taken.
    Xdotool("mousemove --window " + id + " 300 250 click --repeat 12 --delay 30 5");
    WindowPicture small;
    take(small, 1280, 1000, [&](const WindowPicture& now) { return unlikeClosed(now) > 500; });
    EXPECT_GT(unlikeClosed(small), 500);
    CloseWindow();
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadText(directory / "stderr.txt"), "");
    fs::current_path(previous);
}

// Under a window manager F11 makes the window fill the screen and F11 again
// gives it its size back; Alt with Enter does the same. Skipped where no
// window manager (openbox) is installed.
TEST_F(WindowHostTest, F11AndAltEnterSwitchFullScreen)
{
    if (!StartDemoUnderWindowManager())
        GTEST_SKIP() << "no window manager";
    ASSERT_FALSE(HasFatalFailure());
    const std::string id = std::to_string(window);
    for (const char* keys : {"F11", "alt+Return"}) {
        Xdotool("key --window " + id + " " + keys);
        EXPECT_EQ(SizeBecomes("1280x1024"), "1280x1024") << keys;
        Xdotool("key --window " + id + " " + keys);
        EXPECT_EQ(SizeBecomes("640x480"), "640x480") << keys;
    }
    CloseWindow();
    EXPECT_EQ(WaitForExit(), 0);
}

// Under a window manager the window can be made larger but never smaller
// than the screen, whose buttons would be cut off. Skipped where no window
// manager (openbox) is installed.
TEST_F(WindowHostTest, TheWindowIsNeverSmallerThanTheScreen)
{
    if (!StartDemoUnderWindowManager())
        GTEST_SKIP() << "no window manager";
    ASSERT_FALSE(HasFatalFailure());
    const std::string id = std::to_string(window);
    Xdotool("windowsize " + id + " 1000 700");
    EXPECT_EQ(SizeBecomes("1000x700"), "1000x700");
    // Asked for less, the window manager gives the least the window allows.
    for (const char* smaller : {"300 200", "639 479", "1000 200"}) {
        Xdotool("windowsize " + id + " " + smaller);
        std::string now;
        Eventually([&] { return (now = Size()) != "1000x700"; });
        EXPECT_EQ(now, std::string(smaller) == "1000 200" ? "1000x480" : "640x480") << smaller;
        Xdotool("windowsize " + id + " 1000 700");
        EXPECT_EQ(SizeBecomes("1000x700"), "1000x700");
    }
    CloseWindow();
    EXPECT_EQ(WaitForExit(), 0);
}

// Without any display the viewer does not run unseen: one line, exit code 1.
// The same where SDL is told to use a driver that draws into memory only.
TEST(ViewerWithoutDisplay, SaysSoInOneLineAndEnds)
{
    const std::string expected =
        "quanvex: no display: use --play SCRIPT for a scripted run or quanvex build for files\n";
    for (const char* setting : {"", "SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=dummy"}) {
        const fs::path errors = fs::temp_directory_path() / ("quanvex_no_display_" + std::to_string(getpid()));
        const std::string command = std::string("cd / && env -u DISPLAY -u WAYLAND_DISPLAY ") + setting +
                                    " SDL_AUDIODRIVER=dummy timeout 20 '" + QUANVEX_PROGRAM + "' 2>'" +
                                    errors.string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << setting << ": " << status;
        EXPECT_EQ(ReadText(errors), expected) << setting;
        fs::remove(errors);
    }
}

} // namespace
} // namespace quanvex
