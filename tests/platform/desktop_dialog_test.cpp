// The desktop's own dialogues (the exit question, the parent gate) answered through SDL's event
// queue as a user's clicks would arrive, with SDL's dummy video driver: no X server, no fonts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "desktop/DesktopDialog.h"
#include "desktop/DesktopDialogHook.h"
#include "engine/Log.h"

namespace {

using namespace platform::dialog;

constexpr int kQuit = -100;    // SDL_QUIT, as a closed game window or a signal brings it
constexpr int kClose = -101;   // the dialogue's own window closed
constexpr int kSignal = -102;  // SIGTERM
constexpr int kEscape = -103;  // the Escape key

class DesktopDialog : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override {
        setOpenedHook(nullptr);
        SDL_Quit();
    }

    // Answers the next dialogue with these presses: a button's id, or one of the above. `opened`
    // runs first, once the window shows; its buttons are kept in `shown`.
    void answer(std::vector<int> presses, std::function<void()> opened = {}) {
        setOpenedHook([this, presses, opened](uint32_t window, const std::vector<Button>& buttons) {
            shown = buttons;
            if (opened) opened();
            for (int p : presses) {
                SDL_Event e{};
                if (p == kQuit) {
                    e.type = SDL_QUIT;
                } else if (p == kSignal) {
                    std::raise(SIGTERM);
                    continue;
                } else if (p == kEscape) {
                    e.type = SDL_KEYDOWN;
                    e.key.windowID = window;
                    e.key.keysym.sym = SDLK_ESCAPE;
                } else if (p == kClose) {
                    e.type = SDL_WINDOWEVENT;
                    e.window.windowID = window;
                    e.window.event = SDL_WINDOWEVENT_CLOSE;
                } else {
                    for (const Button& b : buttons)
                        if (b.id == p) {
                            e.type = SDL_MOUSEBUTTONUP;
                            e.button.windowID = window;
                            e.button.button = SDL_BUTTON_LEFT;
                            e.button.x = b.box.x + b.box.w / 2;
                            e.button.y = b.box.y + b.box.h / 2;
                        }
                    EXPECT_NE(e.type, 0u) << "no button " << p;
                    if (!e.type) {  // the dialogue must not wait for ever
                        e.type = SDL_WINDOWEVENT;
                        e.window.windowID = window;
                        e.window.event = SDL_WINDOWEVENT_CLOSE;
                    }
                }
                SDL_PushEvent(&e);
            }
        });
    }

    std::vector<Button> shown;

    static bool quitQueued() {
        SDL_PumpEvents();
        return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
    }
};

TEST_F(DesktopDialog, TheGateOpensOnlyForItsDigitsInOrder) {
    struct Case {
        const char* what;
        std::vector<int> presses;
        bool opens;
    } cases[] = {
        {"the answer", {4, 1, 7}, true},
        {"a wrong digit first", {1, 4, 7}, false},
        {"a wrong digit last", {4, 1, 8}, false},
        {"cancel", {kCancel}, false},
        {"cancel after two right digits", {4, 1, kCancel}, false},
        {"Escape", {kEscape}, false},
        {"the window closed", {4, kClose}, false},
    };
    for (const Case& c : cases) {
        answer(c.presses);
        int n = 0;
        const int digits[] = {4, 1, 7};
        GateRest rest;
        EXPECT_EQ(parentGate(rest, [&] { return digits[n++ % 3]; }), c.opens) << c.what;
        EXPECT_FALSE(quitQueued()) << c.what;
    }
}

// Mashing the keypad gets nowhere: after three wrong answers in a row the gate rests for 30 s of
// real time, its keys shown resting and taking no taps (the right digits open nothing; Cancel still
// closes it), and says so. A right answer or the end of the rest starts the count again.
TEST_F(DesktopDialog, ThreeWrongAnswersInARowRestTheGate) {
    double now = 5000;
    GateRest rest([&] { return now; });
    std::vector<std::string> logged;
    eng::trace::setSink([&](const std::string& line) { logged.push_back(line); });
    const int digits[] = {4, 1, 7};
    auto gate = [&](std::vector<int> presses, std::function<void()> opened = {}) {
        answer(std::move(presses), std::move(opened));
        int n = 0;
        return parentGate(rest, [&] { return digits[n++ % 3]; });
    };
    auto resting = [&] {
        return std::all_of(shown.begin(), shown.end(), [](const Button& b) { return b.live == (b.id == kCancel); });
    };
    auto said = [&](const char* words) {
        return std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(words) != l.npos; });
    };

    // Two wrong answers, then the right one: no rest.
    EXPECT_FALSE(gate({1}));
    EXPECT_FALSE(gate({4, 2}));
    EXPECT_TRUE(gate({4, 1, 7}));
    // Three wrong in a row, Cancel between them neither counting nor starting the count again.
    EXPECT_FALSE(gate({9}));
    EXPECT_FALSE(gate({kCancel}));
    EXPECT_FALSE(gate({4, 1, 8}));
    EXPECT_DOUBLE_EQ(rest.left(), 0);
    EXPECT_FALSE(gate({0}));
    EXPECT_DOUBLE_EQ(rest.left(), kGateRestSeconds);
    EXPECT_TRUE(said("3 wrong answers in a row: the parent gate rests for 30 s"));

    // Resting: the right digits are not taken.
    EXPECT_FALSE(gate({4, 1, 7, kCancel}));
    EXPECT_TRUE(resting());
    EXPECT_TRUE(said("the parent gate rests for another 30 s"));
    now += kGateRestSeconds - 0.5;
    EXPECT_FALSE(gate({4, 1, 7, kClose}));
    EXPECT_TRUE(resting());
    // The rest ends while the gate is open: its keys come alive and take the answer.
    EXPECT_TRUE(gate({4, 1, 7}, [&] { now += 0.5; }));
    EXPECT_TRUE(resting());  // as it opened
    EXPECT_TRUE(gate({4, 1, 7}));
    EXPECT_FALSE(resting());
    eng::trace::setSink(nullptr);
}

TEST_F(DesktopDialog, TheGateWritesItsDigitsAsWords) {
    const int d[] = {0, 5, 9};
    EXPECT_EQ(gateWords(d), "ZERO, FIVE, NINE");
}

TEST_F(DesktopDialog, OnlyYesLeaves) {
    struct Case {
        std::vector<int> presses;
        bool leaves;
    } cases[] = {{{kYes}, true}, {{kNo}, false}, {{kEscape}, false}, {{kClose}, false}};
    for (const Case& c : cases) {
        answer(c.presses);
        EXPECT_EQ(askToLeave(), c.leaves);
    }
}

// Closing the game or SIGTERM while a dialogue waits: it answers No and the game's loop still gets
// the request to quit.
TEST_F(DesktopDialog, AQuitWhileOpenReachesTheGame) {
    for (int quit : {kQuit, kSignal}) {
        answer({quit});
        EXPECT_FALSE(askToLeave());
        EXPECT_TRUE(quitQueued());
        SDL_FlushEvent(SDL_QUIT);
        answer({quit});
        GateRest rest;
        EXPECT_FALSE(parentGate(rest, [] { return 3; }));
        EXPECT_TRUE(quitQueued());
        SDL_FlushEvent(SDL_QUIT);
    }
}

// The release of the touch that asked for the gate ends on the game once the gate is gone.
TEST_F(DesktopDialog, TheGamesReleaseWaitsForIt) {
    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.windowID = 4242;
    up.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&up);
    answer({kNo});
    EXPECT_FALSE(askToLeave());
    SDL_PumpEvents();
    EXPECT_TRUE(SDL_HasEvent(SDL_MOUSEBUTTONUP));
}

}  // namespace
