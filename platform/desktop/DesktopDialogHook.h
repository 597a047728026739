#pragma once
// What the desktop's dialogues show, for their tests: the buttons of a window just opened.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::dialog {

// A button's answer: a digit 0 to 9 on the gate's keypad, or one of these.
enum : int { kCancel = -1, kNo = 10, kYes = 11 };

struct Button {
    int id;
    std::string label;
    SDL_Rect box;       // in the dialogue window's pixels
    bool live = true;   // false: shown resting, it takes no taps
};

// Called once a dialogue's window is shown, with its window id and buttons (null: nothing).
using OpenedHook = std::function<void(uint32_t window, const std::vector<Button>& buttons)>;
void setOpenedHook(OpenedHook hook);

}  // namespace platform::dialog
