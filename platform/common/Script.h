#pragma once
// The runner's script: one command a line, canvas points, '#' starts a comment.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Touch.h"

namespace eng {
class Application;
}

namespace platform {

// Limits of a line's numbers; a value beyond them makes the line bad (exit 2 with its number).
constexpr double kMaxWaitSeconds = 86400;     // wait: one day of game time
constexpr long kMaxFrames = 86400L * 60;      // frames: the same day in frames
constexpr long kMaxDragSteps = 100000;        // drag's N
constexpr double kMaxCoordinate = 100000;     // any X or Y, canvas points either way from the origin
constexpr int kMaxFinger = 9;                 // down/move/up/cancel's finger
// The largest script file read, in bytes: a bigger one is refused whole, before it fills memory.
constexpr size_t kMaxScriptBytes = size_t(16) << 20;

struct Command {
    enum Kind { Wait, Frames, Tap, Down, Move, Up, Cancel, Drag, Back, Background, Foreground, Shot, Dump, ExpectScene };
    Kind kind;
    int line;
    double a = 0, b = 0, c = 0, d = 0;
    long n = 0;  // frames, drag steps, or the finger of down/move/up/cancel
    std::string text;
};

// Parses a whole script; false with `error` ("line N: ...") on the first bad line.
bool parseScript(const std::string& source, std::vector<Command>& out, std::string& error);

// What plays a script's commands: the headless runner, or the browser's test page.
class ScriptPlayer {
public:
    virtual ~ScriptPlayer() = default;
    // Plays n frames of 1/60 s; only the last may be drawn, and only when `seen`.
    virtual void frames(long n, bool seen) = 0;
    // One touch event of `finger` at a point in view pixels (the script's canvas point converted).
    virtual void touch(eng::TouchPhase phase, eng::Vec2 view, int finger) = 0;
    // Other input (Back, background, foreground), handled at the start of the next frame.
    virtual void input(const std::function<void()>& f) = 0;
    // Saves the frame last drawn as a PNG, whole or not at all; false with the reason in `why` when
    // it cannot be written.
    virtual bool shot(const std::string& file, std::string* why) = 0;
    // True once the run must end (a signal, a fault).
    virtual bool stopped() const = 0;
};

// Plays one command, its last frame drawn when `seen`; returns an exit code to stop with (3 for a
// failed expect, 4 for a shot not written) or -1 to go on.
int playCommand(const Command& c, bool seen, ScriptPlayer& p, eng::Application* app);
// For each command, whether the last frame it plays will be looked at: a shot comes before the
// next frame is played, or nothing more is played. The framebuffer keeps that frame through a
// stay in the background (nothing is drawn there), so a frame followed by `background` counts
// as seen too.
std::vector<bool> framesSeen(const std::vector<Command>& script);

}  // namespace platform
