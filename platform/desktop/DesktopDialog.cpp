#include "desktop/DesktopDialog.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "desktop/DesktopDialogHook.h"
#include "engine/Log.h"

namespace platform::dialog {

namespace {

constexpr int kWidth = 560, kHeight = 340;

// Five columns by seven rows per character, the top row first, the leftmost column the high bit.
struct Glyph {
    char c;
    uint8_t rows[7];
};
// Capitals, digits and three signs only: text for drawText must be in capitals, as other
// characters, the space among them, show as a gap.
constexpr Glyph kFont[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'?', {14, 17, 1, 2, 4, 0, 4}},      {',', {0, 0, 0, 0, 12, 4, 8}},       {'-', {0, 0, 0, 31, 0, 0, 0}},
};

// Indexed by the digit itself, so the order matters.
const char* const kWords[10] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};

// The game's look: a cream card with a dark warm border, bright round-ish buttons.
constexpr SDL_Color kCard{255, 243, 196, 255}, kInk{91, 58, 30, 255}, kGreen{108, 194, 74, 255},
    kRed{232, 80, 74, 255}, kBlue{74, 163, 223, 255}, kWhite{255, 255, 255, 255}, kResting{178, 168, 150, 255};

const Glyph* glyph(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

Uint32 rgb(SDL_Surface* s, SDL_Color c) { return SDL_MapRGB(s->format, c.r, c.g, c.b); }

// A character takes five columns and one of space, and the last space is taken off: "NO" at scale
// 3 is 2 * 18 - 3 = 33 pixels wide.
int textWidth(const std::string& t, int scale) { return int(t.size()) * 6 * scale - scale; }

// `cx` is the middle of the line and `y` its top. The pen moves on even where no glyph is found,
// which is what makes the spaces between words.
void drawText(SDL_Surface* s, const std::string& t, int cx, int y, int scale, SDL_Color c) {
    int x = cx - textWidth(t, scale) / 2;
    for (char ch : t) {
        if (const Glyph* g = glyph(ch)) {
            // 16 is the bit of the leftmost of five columns, and each step right halves it down to
            // 1. A set bit becomes a square of `scale` pixels.
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row] & (16 >> col)) {
                        SDL_Rect px{x + col * scale, y + row * scale, scale, scale};
                        SDL_FillRect(s, &px, rgb(s, c));
                    }
        }
        x += 6 * scale;
    }
}

// A rectangle with its corners cut, bordered in ink.
void drawBox(SDL_Surface* s, SDL_Rect r, SDL_Color fill, int border) {
    int cut = std::min(r.w, r.h) / 5;
    for (int y = 0; y < r.h; ++y) {
        // Rows near the top and bottom are shortened, one pixel less with each row inwards. A box
        // 90 high and 150 wide has a cut of 18: row 0 is inset by 18, row 17 by 1, rows 18 to 71
        // not at all, and row 89 by 18 again.
        int inset = y < cut ? cut - y : (y >= r.h - cut ? y - (r.h - cut) + 1 : 0);
        SDL_Rect line{r.x + inset, r.y + y, r.w - 2 * inset, 1};
        SDL_FillRect(s, &line, rgb(s, kInk));
        // The whole row is inked first and the fill laid over it, shorter by the border at both
        // ends; the first and last `border` rows stay ink. With a border of 0 no ink remains.
        bool inside = y >= border && y < r.h - border;
        if (inside) {
            int in2 = inset + border;
            SDL_Rect fillLine{r.x + in2, r.y + y, r.w - 2 * in2, 1};
            if (fillLine.w > 0) SDL_FillRect(s, &fillLine, rgb(s, fill));
        }
    }
}

// The boxes serve both for painting and for finding the button under a click, so the two cannot
// drift apart.
struct Scene {
    std::vector<std::string> lines;  // the question, at the top
    std::vector<Button> buttons;
};

void draw(SDL_Window* w, const Scene& sc) {
    SDL_Surface* s = SDL_GetWindowSurface(w);
    if (!s) return;
    SDL_FillRect(s, nullptr, rgb(s, kInk));
    drawBox(s, {6, 6, kWidth - 12, kHeight - 12}, kCard, 0);
    int y = 30;
    for (const std::string& l : sc.lines) {
        drawText(s, l, kWidth / 2, y, 4, kInk);
        y += 44;
    }
    for (const Button& b : sc.buttons) {
        drawBox(s, b.box, !b.live ? kResting : b.id == kCancel || b.id == kNo ? kRed : b.id == kYes ? kGreen : kBlue, 4);
        drawText(s, b.label, b.box.x + b.box.w / 2, b.box.y + (b.box.h - 21) / 2, 3, kWhite);
    }
    SDL_UpdateWindowSurface(w);
}

// One hook for the program, made at first use and shared by setOpenedHook and run; empty means no
// one is told.
OpenedHook& openedHook() {
    static OpenedHook h;
    return h;
}

// What a dialogue takes from the game's window is given back when it closes, whichever way it
// closes. SDL may draw a window's surface through a GL context of its own, made current on the
// dialogue's window and gone with it: without the game's context current again its window never
// draws again. And the keyboard goes back to the game's window (with no window manager, nothing
// else would give it back, and the Back key would be lost).
class HandsBackTheGame {
public:
    HandsBackTheGame()
        : window_(SDL_GL_GetCurrentWindow()), context_(SDL_GL_GetCurrentContext()), keyboard_(SDL_GetKeyboardFocus()) {}
    ~HandsBackTheGame() {
        if (context_ && SDL_GL_MakeCurrent(window_, context_) != 0)
            eng::log("desktop: cannot draw the game again after a dialogue: %s", SDL_GetError());
        if (keyboard_) {
            SDL_RaiseWindow(keyboard_);
            SDL_SetWindowInputFocus(keyboard_);
        }
    }
    HandsBackTheGame(const HandsBackTheGame&) = delete;
    HandsBackTheGame& operator=(const HandsBackTheGame&) = delete;

private:
    SDL_Window* window_;
    SDL_GLContext context_;
    SDL_Window* keyboard_;
};

// Runs the window until `pressed` says it is answered (returns 1 or 0); -1 when the game is asked
// to quit or the window cannot be shown. `changes`, called at least every 100 ms, may change the
// scene (true: it did, and it is drawn again).
template <class F, class G>
int run(const char* what, Scene& sc, F&& pressed, G&& changes) {
    HandsBackTheGame handsBack;
    SDL_Window* w = SDL_CreateWindow("Vellomar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                     SDL_WINDOW_ALWAYS_ON_TOP);
    if (!w || !SDL_GetWindowSurface(w)) {
        eng::log("desktop: cannot show the %s: %s", what, SDL_GetError());
        if (w) SDL_DestroyWindow(w);
        return -1;
    }
    Uint32 id = SDL_GetWindowID(w);
    SDL_RaiseWindow(w);
    draw(w, sc);
    if (openedHook()) openedHook()(id, sc.buttons);
    int answer = -2;
    std::vector<SDL_Event> later;  // the game's releases, handed back once the dialogue is gone
    while (answer == -2) {
        if (changes(sc)) draw(w, sc);
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 100)) continue;
        switch (e.type) {
            case SDL_QUIT:
                SDL_PushEvent(&e);  // for the game's own loop, which ends the game
                answer = -1;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    answer = 0;
                } else if (e.window.windowID != id && e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // The game's window closed under the dialogue: the game ends.
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                    answer = -1;
                } else if (e.window.windowID == id) {
                    draw(w, sc);
                }
                break;
            case SDL_FINGERUP:
            case SDL_KEYUP: later.push_back(e); break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.windowID != id) later.push_back(e);
                if (e.button.windowID != id || e.button.button != SDL_BUTTON_LEFT) break;
                for (const Button& b : sc.buttons) {
                    SDL_Point p{e.button.x, e.button.y};
                    if (b.live && SDL_PointInRect(&p, &b.box)) {
                        answer = pressed(b.id);
                        break;
                    }
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.windowID != id || e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) answer = pressed(kCancel);
                else if (e.key.keysym.sym >= SDLK_0 && e.key.keysym.sym <= SDLK_9) answer = pressed(e.key.keysym.sym - SDLK_0);
                break;
            default: break;  // the game's own input waits with the game
        }
    }
    SDL_DestroyWindow(w);
    // A touch that began on the game (the button that asked) still ends there.
    for (SDL_Event& e : later) SDL_PushEvent(&e);
    return answer;
}

}  // namespace

void setOpenedHook(OpenedHook h) { openedHook() = std::move(h); }

// Each digit must be 0 to 9, as it indexes the words unchecked: 3, 7, 8 gives "THREE, SEVEN,
// EIGHT".
std::string gateWords(const int digits[3]) {
    return std::string(kWords[digits[0]]) + ", " + kWords[digits[1]] + ", " + kWords[digits[2]];
}

bool askToLeave() {
    Scene sc;
    sc.lines = {"LEAVE THE GAME?"};
    sc.buttons = {{kNo, "NO", {110, 180, 150, 90}}, {kYes, "YES", {kWidth - 260, 180, 150, 90}}};
    int a = run(
        "exit dialogue", sc, [](int id) { return id == kYes ? 1 : id == kNo || id == kCancel ? 0 : -2; },
        [](Scene&) { return false; });
    return a == 1;
}

GateRest::GateRest(Clock now) : now_(std::move(now)) {
    if (!now_)
        now_ = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
}

bool GateRest::wrong() {
    if (++wrong_ < kGateWrongInARow) return false;
    wrong_ = 0;
    resting_ = true;
    until_ = now_() + kGateRestSeconds;
    return true;
}

double GateRest::left() const { return resting_ ? std::max(0.0, until_ - now_()) : 0.0; }

bool parentGate(GateRest& rest, const std::function<int()>& digit) {
    std::function<int()> next = digit;
    if (!next) {
        auto rng = std::make_shared<std::mt19937>(std::random_device{}());
        next = [rng] { return int((*rng)() % 10); };
    }
    int want[3];
    for (int& d : want) d = ((next() % 10) + 10) % 10;
    // The whole seconds of rest the window shows; 0 once the gate may be answered.
    auto restLeft = [&rest] { return int(std::ceil(rest.left())); };
    int shown = restLeft();
    if (shown > 0) eng::log("host: the parent gate rests for another %d s after wrong answers", shown);
    Scene sc;
    const int keys[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    for (int k = 0; k < 10; ++k)
        sc.buttons.push_back({keys[k], std::string(1, char('0' + keys[k])), {40 + (k % 5) * 98, 120 + (k / 5) * 72, 86, 62}});
    sc.buttons.push_back({kCancel, "CANCEL", {kWidth / 2 - 90, 268, 180, 56}});
    auto fill = [&] {
        if (shown > 0) sc.lines = {"THE GATE RESTS", "TRY AGAIN IN " + std::to_string(shown) + " S"};
        else sc.lines = {"ASK A GROWN-UP", "TAP " + gateWords(want)};
        for (Button& b : sc.buttons)
            if (b.id != kCancel) b.live = shown == 0;
    };
    fill();
    int got = 0;
    int a = run(
        "parent gate", sc,
        [&](int id) {
            if (id == kCancel) return 0;
            if (id < 0 || id > 9 || shown > 0) return -2;
            if (id != want[got]) {
                if (rest.wrong())
                    eng::log("host: %d wrong answers in a row: the parent gate rests for %d s", kGateWrongInARow,
                             int(kGateRestSeconds));
                return 0;
            }
            if (++got < 3) return -2;
            rest.right();
            return 1;
        },
        [&](Scene&) {
            // The seconds left counting down, and the keys coming alive once the rest is over.
            if (shown == 0 || restLeft() == shown) return false;
            shown = restLeft();
            fill();
            return true;
        });
    return a == 1;
}

}  // namespace platform::dialog
