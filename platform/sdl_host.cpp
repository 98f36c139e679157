// The window host: the only file that talks to SDL.
#include "platform/sdl_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string_view>
#include <vector>

namespace quanvex {

namespace {

constexpr int IdleWait_ms = 5;            // how long an idle poll waits on the event queue
constexpr std::uint64_t PresentInterval_ms = 16;   // about 60 pictures a second at most
constexpr int AudioRate_hz = 44100;
constexpr std::int16_t ToneAmplitude = 2500;
// A beep shorter than one audio buffer would be lost between two callbacks,
// so every tone lasts at least this long.
constexpr int ShortestTone_samples = AudioRate_hz / 50;

// The speaker: a square wave at the asked frequency. Sound and NoSound set
// the atomics; SDL's audio thread reads them in the callback.
struct Speaker {
    std::atomic<int> frequency_hz{0};
    std::atomic<bool> on{false};
    std::atomic<unsigned> starts{0};
    // Set by the audio thread after a whole buffer of silence with no new
    // tone asked for meanwhile, so that the device may be paused.
    std::atomic<bool> quiet{false};
    // Used by the audio thread only.
    unsigned seenStarts = 0;
    int tailSamples = 0;
    double phase = 0.0;

    static void Fill(void* userdata, Uint8* stream, int length)
    {
        auto* speaker = static_cast<Speaker*>(userdata);
        auto* samples = reinterpret_cast<std::int16_t*>(stream);
        int count = length / static_cast<int>(sizeof(std::int16_t));
        unsigned starts = speaker->starts.load();
        if (starts != speaker->seenStarts) {
            speaker->seenStarts = starts;
            speaker->tailSamples = ShortestTone_samples;
        }
        int frequency = speaker->frequency_hz.load();
        bool on = speaker->on.load();
        bool silent = true;
        for (int i = 0; i < count; ++i) {
            bool sounding = (on || speaker->tailSamples > 0) && frequency > 0 && frequency < AudioRate_hz / 2;
            if (speaker->tailSamples > 0)
                --speaker->tailSamples;
            if (!sounding) {
                samples[i] = 0;
                continue;
            }
            speaker->phase += static_cast<double>(frequency) / AudioRate_hz;
            speaker->phase -= static_cast<int>(speaker->phase);
            samples[i] = speaker->phase < 0.5 ? ToneAmplitude : static_cast<std::int16_t>(-ToneAmplitude);
            silent = false;
        }
        if (silent && speaker->starts.load() == starts)
            speaker->quiet = true;
    }
};

constexpr const char* NoDisplayMessage =
    "no display: use --play SCRIPT for a scripted run or quanvex build for files";

// Standard error sent to nowhere for as long as the guard lives: the audio
// libraries tried on a machine without sound print pages of complaints that
// say nothing to a user of this program.
class StandardErrorSilenced {
public:
    StandardErrorSilenced()
    {
        std::cerr.flush();
        saved_ = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0)
            dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            close(nowhere);
    }
    ~StandardErrorSilenced()
    {
        if (saved_ < 0)
            return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    StandardErrorSilenced(const StandardErrorSilenced&) = delete;
    StandardErrorSilenced& operator=(const StandardErrorSilenced&) = delete;

private:
    int saved_ = -1;
};

bool Set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Drivers that draw into memory only: a window there is never seen, and the
// program would wait for ever for a click nobody can give.
bool InvisibleDriver(std::string_view name)
{
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// Starts SDL's video on a driver that shows something. A driver the user
// named in SDL_VIDEODRIVER is taken as named; otherwise SDL's drivers are
// tried in its order, the X and Wayland drivers only where their display is
// named, so that no library complains about a display that is not there.
// Defined at the end of this file with the other X calls: X's errors pass
// through the program's handler, which says nothing while the window goes.
void HandXErrorsToTheProgram();

bool StartVideo(std::string& error)
{
    HandXErrorsToTheProgram();
    if (Set("SDL_VIDEODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        if (InvisibleDriver(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            error = NoDisplayMessage;
            return false;
        }
        return true;
    }
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (InvisibleDriver(name) || (name == "x11" && !Set("DISPLAY")) ||
            (name == "wayland" && !Set("WAYLAND_DISPLAY")))
            continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, std::string(name).c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
    }
    error = NoDisplayMessage;
    return false;
}

// Defined at the end of this file, after the X headers, whose macros would
// clash with names above.
void SetTitleForX(SDL_Window* window, const std::string& title);
void IgnoreXErrorsFromNowOn(SDL_Window* window);

int ButtonOf(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return LeftButton;
    case SDL_BUTTON_RIGHT: return RightButton;
    case SDL_BUTTON_MIDDLE: return MiddleButton;
    default: return -1;
    }
}

// Keys that give no text: their old codes, or their scan codes for the
// extended keys; 0 for a key the old keyboard would not deliver.
struct KeyCode {
    int code = 0;
    bool extended = false;
};

KeyCode KeyCodeOf(const SDL_Keysym& key)
{
    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return {Key::Enter, false};
    case SDLK_BACKSPACE: return {Key::Backspace, false};
    case SDLK_ESCAPE: return {Key::Escape, false};
    case SDLK_TAB: return {Key::Tab, false};
    case SDLK_UP: return {(key.mod & KMOD_SHIFT) ? Key::ScanShiftUp : Key::ScanUp, true};
    case SDLK_DOWN: return {(key.mod & KMOD_SHIFT) ? Key::ScanShiftDown : Key::ScanDown, true};
    case SDLK_LEFT: return {(key.mod & KMOD_SHIFT) ? Key::ScanShiftLeft : Key::ScanLeft, true};
    case SDLK_RIGHT: return {(key.mod & KMOD_SHIFT) ? Key::ScanShiftRight : Key::ScanRight, true};
    case SDLK_HOME: return {Key::ScanHome, true};
    case SDLK_END: return {Key::ScanEnd, true};
    case SDLK_PAGEUP: return {Key::ScanPageUp, true};
    case SDLK_PAGEDOWN: return {Key::ScanPageDown, true};
    case SDLK_INSERT: return {Key::ScanInsert, true};
    case SDLK_DELETE: return {Key::ScanDelete, true};
    default: break;
    }
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10)
        return {Key::ScanF1 + (key.sym - SDLK_F1), true};
    // Control with a letter gives the control characters 1 to 26, as it always did.
    if ((key.mod & KMOD_CTRL) && key.sym >= SDLK_a && key.sym <= SDLK_z)
        return {key.sym - SDLK_a + 1, false};
    return {};
}

} // namespace

struct SdlHost::Window {
    std::string error;
    std::string title;
    int scale = 1;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool fullScreen = false;
    SDL_AudioDeviceID audio = 0;
    bool audioTried = false;
    bool audioRunning = false;
    // A held key repeats only while the program keeps up; the text of a
    // repeat that was dropped is dropped with it.
    bool dropRepeatedText = false;
    Speaker speaker;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(ScreenWidth * ScreenHeight);
    std::array<std::uint32_t, 16> colours{};

    // What the window shows now, to present only changed pictures.
    bool shown = false;
    bool exposed = false;
    std::uint64_t shownGeneration = 0;
    bool shownCursor = false;
    int shownX = -1, shownY = -1;
    std::uint64_t lastPresent_ms = 0;

    bool Open(int askedScale, const std::string& title);
    int FittingScale(int askedScale);
    void ToggleFullScreen();
    void OpenAudio();
    void PauseAudioWhenQuiet();
    void Close();
    bool Handle(const SDL_Event& event, Platform& platform);
    bool DrainEvents(Platform& platform);
    bool PictureChanged(const Platform& platform) const;
    std::uint64_t PresentWait_ms() const;
    void Present(const Platform& platform);
};

// The largest whole scale whose window fits the display's usable area (at
// least 1); a scale asked for that does not fit is brought down to it, with
// one line saying so.
int SdlHost::Window::FittingScale(int askedScale)
{
    SDL_Rect usable{0, 0, ScreenWidth, ScreenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0)
        return std::max(askedScale, 1);
    const int fits = std::max(1, std::min(usable.w / ScreenWidth, usable.h / ScreenHeight));
    if (askedScale <= 0)
        return fits;
    if (askedScale > fits) {
        std::cerr << "quanvex: --scale " << askedScale << " is too big for the screen's " << usable.w << " x "
                  << usable.h << " pixels; using " << fits << "\n";
        return fits;
    }
    return askedScale;
}

bool SdlHost::Window::Open(int askedScale, const std::string& windowTitle)
{
    title = windowTitle;
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (!StartVideo(error))
        return false;
    scale = FittingScale(askedScale);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              ScreenWidth * scale, ScreenHeight * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The click that brings the window to the front counts like any other:
    // the screen has no other use for a click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // Whatever size the window is given (by the user, a window manager or
    // full screen), the picture keeps its proportions, is scaled by the
    // largest whole factor that fits, so that every screen pixel is the same
    // square of window pixels, and stands in the middle; mouse positions then
    // arrive in screen pixels from the renderer.
    if (renderer != nullptr) {
        SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight);
        SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    }
    if (renderer != nullptr)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    ScreenWidth, ScreenHeight);
    if (texture == nullptr) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    // Smaller than the screen the picture would be cut. Set only now: a
    // renderer that makes the window anew gives the window manager a window
    // without the limit.
    SDL_SetWindowMinimumSize(window, ScreenWidth, ScreenHeight);
    // Shown only now: a renderer may make the window anew, and a window that
    // appears twice would confuse whoever waits for it to appear.
    SDL_ShowWindow(window);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb& c = StandardPalette[i];
        colours[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    return true;
}

// Full screen on the desktop's own mode, and back to the window as it was.
void SdlHost::Window::ToggleFullScreen()
{
    if (SDL_SetWindowFullscreen(window, fullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
        fullScreen = !fullScreen;
    exposed = true;
}

// A real tone where an audio device opens, tried once, at the first tone;
// failing that silence. The tries say nothing: a machine without sound is no
// fault of the user's.
void SdlHost::Window::OpenAudio()
{
    audioTried = true;
    StandardErrorSilenced silenced;
    SDL_AudioSpec wanted{};
    wanted.freq = AudioRate_hz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &Speaker::Fill;
    wanted.userdata = &speaker;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec got{};
    audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (audio == 0)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A running audio device wakes its thread for every buffer, silent or not;
// between tones it is paused so that an idle window costs next to nothing.
void SdlHost::Window::PauseAudioWhenQuiet()
{
    if (audioRunning && !speaker.on && speaker.quiet) {
        SDL_PauseAudioDevice(audio, 1);
        audioRunning = false;
    }
}

void SdlHost::Window::Close()
{
    if (window != nullptr)
        IgnoreXErrorsFromNowOn(window);
    if (audio != 0)
        SDL_CloseAudioDevice(audio);
    if (texture != nullptr)
        SDL_DestroyTexture(texture);
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    SDL_Quit();
}

// Takes in one event; true when it was input for the program.
bool SdlHost::Window::Handle(const SDL_Event& event, Platform& platform)
{
    MouseDriver& mouse = platform.mouse;
    // Positions come in screen pixels (the renderer's logical size); outside
    // the picture, in a border, they are held at its edge.
    const auto screenX = [](int x) { return std::clamp(x, 0, ScreenWidth - 1); };
    const auto screenY = [](int y) { return std::clamp(y, 0, ScreenHeight - 1); };
    switch (event.type) {
    case SDL_QUIT:
        throw ProgramClosed{};
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            throw ProgramClosed{};
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            exposed = true;
        return false;
    case SDL_MOUSEMOTION:
        mouse.MovePointer(screenX(event.motion.x), screenY(event.motion.y));
        return true;
    case SDL_MOUSEBUTTONDOWN:
        // A press in the border around the picture is no click on its edge.
        if (event.button.x < 0 || event.button.x >= ScreenWidth || event.button.y < 0 ||
            event.button.y >= ScreenHeight)
            return false;
        mouse.MovePointer(event.button.x, event.button.y);
        mouse.SetButton(ButtonOf(event.button.button), true);
        return true;
    case SDL_MOUSEBUTTONUP:
        mouse.MovePointer(screenX(event.button.x), screenY(event.button.y));
        mouse.SetButton(ButtonOf(event.button.button), false);
        return true;
    case SDL_MOUSEWHEEL: {
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (notches == 0)
            return false;
        mouse.TurnWheel(notches);
        return true;
    }
    case SDL_KEYDOWN: {
        const SDL_Keysym& keysym = event.key.keysym;
        // The window's own keys: F11, and Alt with Enter, switch full screen.
        if (keysym.sym == SDLK_F11 || (keysym.sym == SDLK_RETURN && (keysym.mod & KMOD_ALT))) {
            if (!event.key.repeat)
                ToggleFullScreen();
            return false;
        }
        dropRepeatedText = event.key.repeat != 0 && platform.KeyWaiting();
        if (dropRepeatedText)
            return false;
        KeyCode key = KeyCodeOf(keysym);
        if (key.code == 0)
            return false;
        if (key.extended)
            platform.PushExtendedKey(key.code);
        else
            platform.PushKey(key.code);
        return true;
    }
    case SDL_TEXTINPUT: {
        if (dropRepeatedText)
            return false;
        std::vector<int> codes;
        if (!KeyCodesForText(event.text.text, codes))
            return false;
        for (int code : codes)
            platform.PushKey(code);
        return !codes.empty();
    }
    default:
        return false;
    }
}

bool SdlHost::Window::DrainEvents(Platform& platform)
{
    bool input = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        input = Handle(event, platform) || input;
    return input;
}

bool SdlHost::Window::PictureChanged(const Platform& platform) const
{
    const MouseDriver& mouse = platform.mouse;
    bool cursor = mouse.CursorVisible();
    return !shown || exposed || platform.screen.generation() != shownGeneration || cursor != shownCursor ||
           (cursor && (mouse.x() != shownX || mouse.y() != shownY));
}

// Milliseconds until the next picture may be shown.
std::uint64_t SdlHost::Window::PresentWait_ms() const
{
    std::uint64_t now = SDL_GetTicks64();
    std::uint64_t due = lastPresent_ms + PresentInterval_ms;
    return shown && now < due ? due - now : 0;
}

// The screen in the palette's colours, the cursor combined with it as the old
// driver did (screen mask ANDed, cursor mask XORed on the colour number), then
// scaled into the window. The framebuffer itself never holds the cursor.
void SdlHost::Window::Present(const Platform& platform)
{
    const std::uint8_t* screen = platform.screen.data();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = colours[screen[i] & 0x0F];
    const MouseDriver& mouse = platform.mouse;
    if (mouse.CursorVisible()) {
        const CursorShape& shape = mouse.cursor();
        for (int row = 0; row < 16; ++row) {
            int y = mouse.y() - shape.hotY + row;
            if (y < 0 || y >= ScreenHeight)
                continue;
            for (int column = 0; column < 16; ++column) {
                int x = mouse.x() - shape.hotX + column;
                if (x < 0 || x >= ScreenWidth)
                    continue;
                std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> column);
                std::size_t at = static_cast<std::size_t>(y * ScreenWidth + x);
                int colour = screen[at] & 0x0F;
                if ((shape.screenMask[static_cast<std::size_t>(row)] & bit) == 0)
                    colour = 0;
                if (shape.cursorMask[static_cast<std::size_t>(row)] & bit)
                    colour ^= 0x0F;
                pixels[at] = colours[static_cast<std::size_t>(colour)];
            }
        }
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), ScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);

    shown = true;
    exposed = false;
    shownGeneration = platform.screen.generation();
    shownCursor = mouse.CursorVisible();
    shownX = mouse.x();
    shownY = mouse.y();
    lastPresent_ms = SDL_GetTicks64();
}

SdlHost::SdlHost(const Options& options) : window_(std::make_unique<Window>())
{
    if (!window_->Open(options.scale, options.title)) {
        window_->Close();
        window_->window = nullptr;
    }
}

SdlHost::~SdlHost()
{
    if (window_->window != nullptr)
        window_->Close();
}

bool SdlHost::ok() const
{
    return window_->window != nullptr;
}

const std::string& SdlHost::error() const
{
    return window_->error;
}

int SdlHost::scale() const
{
    return window_->scale;
}

void SdlHost::Poll(Platform& platform)
{
    Window& w = *window_;
    w.PauseAudioWhenQuiet();
    if (w.DrainEvents(platform)) {
        if (w.PictureChanged(platform) && w.PresentWait_ms() == 0)
            w.Present(platform);
        return;
    }
    // Nothing came in: wait briefly on the queue instead of spinning, but no
    // longer than until a changed picture may be shown.
    bool changed = w.PictureChanged(platform);
    if (changed && w.PresentWait_ms() == 0) {
        w.Present(platform);
        return;
    }
    int wait_ms = changed ? static_cast<int>(std::min<std::uint64_t>(w.PresentWait_ms(), IdleWait_ms)) : IdleWait_ms;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::max(wait_ms, 1))) {
        w.Handle(event, platform);
        w.DrainEvents(platform);
    }
    if (w.PictureChanged(platform) && w.PresentWait_ms() == 0)
        w.Present(platform);
}

// A delay keeps the window alive: events are taken in (a press during the
// delay is latched for the next query) and changed pictures are shown.
void SdlHost::Delay(Platform& platform, int delay_ms)
{
    Window& w = *window_;
    std::uint64_t deadline = SDL_GetTicks64() + static_cast<std::uint64_t>(std::max(delay_ms, 0));
    for (;;) {
        w.DrainEvents(platform);
        if (w.PictureChanged(platform) && w.PresentWait_ms() == 0)
            w.Present(platform);
        std::uint64_t now = SDL_GetTicks64();
        if (now >= deadline)
            return;
        std::uint64_t wait = deadline - now;
        if (w.PictureChanged(platform))
            wait = std::min(wait, std::max<std::uint64_t>(w.PresentWait_ms(), 1));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(wait)))
            w.Handle(event, platform);
    }
}

void SdlHost::Sound(int frequency_hz)
{
    Window& w = *window_;
    Speaker& speaker = w.speaker;
    speaker.frequency_hz = frequency_hz;
    speaker.on = true;
    speaker.quiet = false;
    ++speaker.starts;
    if (!w.audioTried)
        w.OpenAudio();
    if (w.audio != 0 && !w.audioRunning) {
        SDL_PauseAudioDevice(w.audio, 0);
        w.audioRunning = true;
    }
}

void SdlHost::NoSound()
{
    window_->speaker.on = false;
}

void SdlHost::NameOpenFile(std::string_view fileName)
{
    Window& w = *window_;
    std::string title = w.title;
    if (!fileName.empty()) {
        // The title is UTF-8; a name's bytes beyond ASCII are not, so they show as '?'.
        title += " \u2014 ";
        for (char c : fileName)
            title += static_cast<unsigned char>(c) < 0x80 && c >= ' ' ? c : '?';
    }
    SDL_SetWindowTitle(w.window, title.c_str());
    SetTitleForX(w.window, title);
}

DateTime SdlHost::Now() const
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto hundredths = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.hundredths = static_cast<int>(hundredths);
    return t;
}

} // namespace quanvex

// SDL hands a title to X through the C library's locale, which in the plain C
// locale cannot carry the dash: under X the title is set as UTF-8 here, and
// the old title property gets a plain hyphen instead.
#include <SDL_syswm.h>

namespace quanvex {
namespace {

void SetTitleForX([[maybe_unused]] SDL_Window* window, [[maybe_unused]] const std::string& title)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    const ::Window xWindow = info.info.x11.window;
    XChangeProperty(display, xWindow, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    std::string plain = title;
    if (const std::size_t dash = plain.find("\u2014"); dash != std::string::npos)
        plain.replace(dash, std::string_view("\u2014").size(), "-");
    XStoreName(display, xWindow, plain.c_str());
    XFlush(display);
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
// X takes one error handler for the whole process, a plain function: what it
// needs lives here. SDL saves the handler it finds when its video starts and
// puts it back when its video ends, before it closes its second connection,
// so the handler that must stay silent while the window goes is the one
// installed before SDL's video starts.
struct XErrorRoute {
    XErrorHandler xlibDefault = nullptr;   // prints the error and ends the program
    std::atomic<bool> windowGoing{false};
};
XErrorRoute& Route()
{
    static XErrorRoute route;
    return route;
}

int RouteXError(Display* display, XErrorEvent* event)
{
    XErrorRoute& route = Route();
    if (route.windowGoing || route.xlibDefault == nullptr)
        return 0;
    return route.xlibDefault(display, event);
}
#endif

void HandXErrorsToTheProgram()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    XErrorRoute& route = Route();
    const XErrorHandler previous = XSetErrorHandler(&RouteXError);
    if (previous != &RouteXError)
        route.xlibDefault = previous;
#endif
}

// SDL wakes its own wait by sending the window an event on a second
// connection to the X server; sent just before the window is destroyed, it may
// reach the server after it, and the error that comes back when SDL closes
// that connection would end a program that is closing normally with exit code
// 1. While the window goes, errors of the X server say nothing any more.
void IgnoreXErrorsFromNowOn([[maybe_unused]] SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Route().windowGoing = true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XSetErrorHandler(&RouteXError);
#endif
}

} // namespace
} // namespace quanvex
