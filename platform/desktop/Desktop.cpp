// The desktop platform: an SDL2 window with a GLES2 context at 60 frames per second.
#include <SDL.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform.h"
#include "common/PictureRecorder.h"
#include "common/SdlAudio.h"
#include "common/Session.h"
#include "common/TraceFile.h"
#include "desktop/DesktopHost.h"
#include "engine/Engine.h"

namespace platform {

namespace {
constexpr int kAndroidBackKeyCode = 4;  // the Back key's key code on a phone

// Escape and Backspace act as Back on a desktop keyboard. The Back key itself is accepted by
// symbol, by scancode or by its raw code, so an event that carries just one of the three still
// counts.
bool isBackKey(const SDL_KeyboardEvent& k) {
    return k.keysym.sym == SDLK_ESCAPE || k.keysym.sym == SDLK_BACKSPACE || k.keysym.sym == SDLK_AC_BACK ||
           k.keysym.scancode == SDL_SCANCODE_AC_BACK || k.keysym.sym == kAndroidBackKeyCode;
}
// Where a desktop app keeps what it writes: $XDG_DATA_HOME/vellomar, or ~/.local/share/vellomar
// when that is unset, empty or not an absolute path; made, parents included, if missing. Empty, with
// `why`, when it cannot be made.
std::string userDataFolder(std::string& why) {
    std::string base;
    // An empty value fails the same test as a relative one, since its first character is then the
    // closing zero.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') {
        base = x;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            // HOME may be missing or relative; the user's entry in the password database is asked
            // next, and it too must give an absolute path.
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || home[0] != '/') {
            why = "no home folder is known";
            return "";
        }
        base = std::string(home) + "/.local/share";
    }
    std::string dir = base + "/vellomar";
    // Each missing folder on the way is made private to the user, as the data folder should be.
    for (size_t at = 1; at != std::string::npos;) {
        // The search starts past the leading slash, so no empty path is ever made. For /a/b as the
        // base the rounds make /a, /a/b and /a/b/vellomar: the last finds no slash, takes the
        // whole path and ends the loop.
        at = dir.find('/', at + 1);
        std::string part = dir.substr(0, at);
        // A folder that is already there is the normal case and keeps its own permissions; other
        // errors end the attempt with the path that failed.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = part + ": " + std::strerror(errno);
            return "";
        }
    }
    struct stat st {};
    // EEXIST also comes when a plain file has the name, so the end result is checked to be a
    // folder.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = dir + ": not a folder";
        return "";
    }
    return dir;
}

}  // namespace

int runDesktop(const Options& o, const Game& game) {
    // The same events as a headless run's, stamped with the frames the window drew and the game time.
    TraceFile trace;
    if (std::string why; !o.trace.empty() && !trace.open(o.trace, why)) {
        std::fprintf(stderr, "desktop: cannot write trace '%s': %s\n", o.trace.c_str(), why.c_str());
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "desktop: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SessionSettings settings = settingsFrom(o, game);
    if (settings.writable.empty()) {
        std::string why;
        settings.writable = userDataFolder(why);
        if (settings.writable.empty()) {
            std::fprintf(stderr, "desktop: cannot make the data folder (%s); writing to the working folder\n", why.c_str());
            settings.writable.assign(1, '.');  // not = ".": GCC 12 sees a false overlap (-Wrestrict) there
        }
    }
    settings.audio = [] { return SdlAudio::open(false); };
    PictureRecorder recorder(o.picturesDrawn);
    if (!o.picturesDrawn.empty()) settings.pictures = &recorder;
    DesktopHost host;
    settings.host = &host;
    // SDL's start (its session bus) and the audio device's (a sound server) may fork a helper, whose
    // child can hang on a lock a thread of ours held at that moment: both come before the decoding
    // threads start. The first scene's pages then decode while the window and its context are made.
    Session session;
    session.open(std::move(settings), game, o);
    auto fail = [&session] {
        session.stop();
        SDL_Quit();
        return 1;
    };
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // The renderer skips pixels hidden behind opaque pictures with it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* win = SDL_CreateWindow("Vellomar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        std::fprintf(stderr, "desktop: cannot open a window: %s\n", SDL_GetError());
        return fail();
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx || !session.startGraphics()) {
        std::fprintf(stderr, "desktop: cannot create a GLES2 context: %s\n", SDL_GetError());
        if (ctx) SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(win);
        return fail();
    }
    SDL_GL_SetSwapInterval(1);

    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(win, &dw, &dh);
    eng::Application* app = session.start(float(dw), float(dh));
    auto* director = eng::Director::getInstance();

    bool mouseDown = false, background = false;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    // The mouse is finger 0. It reports window points; the view wants the drawable's pixels (a
    // high-density screen has more of them).
    auto mouse = [&](eng::TouchPhase phase, int x, int y) {
        int ww, wh;
        SDL_GetWindowSize(win, &ww, &wh);
        float sx = float(dw) / float(ww), sy = float(dh) / float(wh);
        director->handleTouch(phase, 0, {float(x) * sx, float(y) * sy});
    };
    while (!director->hasEnded()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: director->end(); break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                        mouse(eng::TouchPhase::Began, e.button.x, e.button.y);
                        mouseDown = true;
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                        mouse(eng::TouchPhase::Moved, e.motion.x, e.motion.y);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouse(eng::TouchPhase::Ended, e.button.x, e.button.y);
                        mouseDown = false;
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    int id = int(e.tfinger.fingerId % 100000) + 1;  // 0 is the mouse
                    eng::TouchPhase phase = e.type == SDL_FINGERDOWN     ? eng::TouchPhase::Began
                                            : e.type == SDL_FINGERMOTION ? eng::TouchPhase::Moved
                                                                         : eng::TouchPhase::Ended;
                    director->handleTouch(phase, id, {e.tfinger.x * float(dw), e.tfinger.y * float(dh)});
                    break;
                }
                case SDL_KEYDOWN:
                    if (!e.key.repeat && isBackKey(e.key)) director->handleBackKey();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !background) {
                        background = true;
                        app->applicationDidEnterBackground();
                    } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) && background) {
                        background = false;
                        app->applicationWillEnterForeground();
                    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        SDL_GL_GetDrawableSize(win, &dw, &dh);
                        eng::GLView::getShared()->setFrameSize(float(dw), float(dh));
                    }
                    break;
                default: break;
            }
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / freq;
        double interval = director->getAnimationInterval();
        if (dt < interval) {
            SDL_Delay(Uint32((interval - dt) * 1000));
            continue;
        }
        last = now;
        director->mainLoop(std::min(dt, 0.1));
        SDL_GL_SwapWindow(win);
        trace.flush();  // read while the game runs
    }

    session.stop();
    DesktopHost::reapOpeners();
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_Quit();
    if (std::string why; !trace.close(why)) {
        std::fprintf(stderr, "desktop: cannot write trace '%s': %s\n", o.trace.c_str(), why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace platform
