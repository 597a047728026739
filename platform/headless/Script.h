#pragma once
// The runner's script: one command a line, canvas points, '#' starts a comment.
#include <string>
#include <vector>

namespace platform {

struct Command {
    enum Kind { Wait, Frames, Tap, Down, Move, Up, Drag, Back, Background, Foreground, Shot, Dump, ExpectScene };
    Kind kind;
    int line;
    double a = 0, b = 0, c = 0, d = 0;
    long n = 0;
    std::string text;
};

// Parses a whole script; false with `error` ("line N: ...") on the first bad line.
bool parseScript(const std::string& source, std::vector<Command>& out, std::string& error);

}  // namespace platform
