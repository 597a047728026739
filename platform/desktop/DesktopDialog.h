#pragma once
// The desktop host's own small windows: the exit dialogue and the parent gate. They are drawn on a
// window surface with a built-in pixel font, so they need neither the X server's fonts nor a helper
// program, and each runs its own event loop while the game waits (as a system message box would).
// A request to quit while one is open (closing the game's window, SIGTERM or SIGINT through SDL)
// answers No and is put back in the queue, so the game ends as it would without the dialogue.
#include <functional>
#include <string>

namespace platform::dialog {

// Asks whether to leave the game; true for Yes.
bool askToLeave();

// After this many wrong answers in a row the parent gate rests: it stays shut, however it is
// tapped, so that mashing its keypad gets nowhere.
constexpr int kGateWrongInARow = 3;
// How long it rests, in seconds of real time.
constexpr double kGateRestSeconds = 30;

// The gate's wrong answers in a row and the rest they lead to, kept from one opening to the next.
class GateRest {
public:
    // Seconds of a steady clock: the system's when not given.
    using Clock = std::function<double()>;
    explicit GateRest(Clock now = {});
    // A wrong answer; true when it starts the rest.
    bool wrong();
    // The whole answer: the count starts again.
    void right() { wrong_ = 0; }
    // Seconds of rest left; 0 when the gate may be answered.
    double left() const;

private:
    Clock now_;
    int wrong_ = 0;
    bool resting_ = false;
    double until_ = 0;
};

// The parent gate: three digits written as words, tapped on a keypad in order. True only for the
// whole answer; a wrong digit, Cancel or closing the window is false. While `rest` says it rests,
// its keys show it and take no taps (Cancel still closes it) until the rest is over. `digit` gives
// each of the three digits (random by default).
bool parentGate(GateRest& rest, const std::function<int()>& digit = {});

// The words the gate shows for three digits, as the gate writes them ("FOUR, ONE, SEVEN").
std::string gateWords(const int digits[3]);

}  // namespace platform::dialog
