#pragma once
// The runner's script: one command a line, canvas points, '#' starts a comment.
#include <string>
#include <vector>

namespace platform {

// Limits of a line's numbers; a value beyond them makes the line bad (exit 2 with its number).
constexpr double kMaxWaitSeconds = 86400;     // wait: one day of game time
constexpr long kMaxFrames = 86400L * 60;      // frames: the same day in frames
constexpr long kMaxDragSteps = 100000;        // drag's N
constexpr double kMaxCoordinate = 100000;     // any X or Y, canvas points either way from the origin
constexpr int kMaxFinger = 9;                 // down/move/up/cancel's finger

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

}  // namespace platform
