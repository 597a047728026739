// The desktop's own dialogues (the exit question, the parent gate) answered through SDL's event
// queue as a user's clicks would arrive, with SDL's dummy video driver: no X server, no fonts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "desktop/DesktopDialog.h"
#include "desktop/DesktopDialogHook.h"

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

    // Answers the next dialogue with these presses: a button's id, or one of the above.
    void answer(std::vector<int> presses) {
        setOpenedHook([presses](uint32_t window, const std::vector<Button>& buttons) {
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
        EXPECT_EQ(parentGate([&] { return digits[n++ % 3]; }), c.opens) << c.what;
        EXPECT_FALSE(quitQueued()) << c.what;
    }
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
        EXPECT_FALSE(parentGate([] { return 3; }));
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
