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

// The parent gate: three digits written as words, tapped on a keypad in order. True only for the
// whole answer; a wrong digit, Cancel or closing the window is false. `digit` gives each of the
// three digits (random by default).
bool parentGate(const std::function<int()>& digit = {});

// The words the gate shows for three digits, as the gate writes them ("FOUR, ONE, SEVEN").
std::string gateWords(const int digits[3]);

}  // namespace platform::dialog
