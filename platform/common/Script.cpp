/*
 * Turns a script's text into commands and plays them one at a time through a ScriptPlayer.
 * parseScript checks every count and range and turns seconds into frames, so playCommand can use a
 * command's numbers as they are. framesSeen looks over the whole parsed list beforehand and gives
 * the `seen` flag that playCommand takes with each command. Playing reaches the game through the
 * engine's Director and its shared view, which must exist by then.
 */
#include "common/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/Engine.h"

namespace platform {

namespace {
// The whole word must be a number: "12px" leaves text behind and fails. strtod also reads "inf"
// and "nan" and turns 1e999 into infinity, which isfinite refuses.
bool number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == 0 && std::isfinite(out);
}
}  // namespace

// Commands are added to whatever `out` holds, and those before a bad line stay in it on failure.
// Blank and comment lines are counted too, so a reported number is the line's place in the text.
// An empty script is a good one.
bool parseScript(const std::string& source, std::vector<Command>& out, std::string& error) {
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Without a '#', find gives npos and substr keeps the whole line. The cut comes before the
        // words are split, so a '#' counts inside a word too: "shot a#1.png" saves to "a".
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why + ": " + raw;
            return false;
        };
        Command c{Command::Wait, lineNo, 0, 0, 0, 0, 0, {}};
        const std::string& op = w[0];
        std::vector<double> nums;
        // The words of shot and expect are text and are left alone. For the rest, the numbers are
        // read before the command's name is checked, so an unknown "foo bar" is reported as not a
        // number 'bar'.
        for (size_t i = 1; i < w.size() && op != "shot" && op != "expect"; ++i) {
            double v;
            if (!number(w[i], v)) return fail("not a number '" + w[i] + "'");
            nums.push_back(v);
        }
        // Must come before any use of nums[i] in a branch: point and the direct reads do not check
        // how many numbers there are.
        auto want = [&](size_t lo, size_t hi) { return nums.size() >= lo && nums.size() <= hi; };
        // Tested before each cast to long, so the cast drops no fraction and cannot overflow.
        auto whole = [](double v, double lo, double hi) { return v >= lo && v <= hi && v == std::floor(v); };
        auto point = [&](size_t from, size_t count) {
            for (size_t i = from; i < from + count; ++i)
                if (std::fabs(nums[i]) > kMaxCoordinate) return false;
            return true;
        };
        const std::string range = " (at most " + std::to_string(long(kMaxCoordinate)) + " from the origin)";
        if (op == "wait") {
            if (!want(1, 1) || !(nums[0] >= 0 && nums[0] <= kMaxWaitSeconds))
                return fail("wait wants seconds from 0 to " + std::to_string(long(kMaxWaitSeconds)));
            c.kind = Command::Wait;
            // Rounded to the nearest frame at 60 a second: 0.5 gives 30 and 0.01 gives 1, while
            // 0.008 gives 0.48 and so no frame.
            c.n = std::lround(nums[0] * 60);
        } else if (op == "frames") {
            if (!want(1, 1) || !whole(nums[0], 0, double(kMaxFrames)))
                return fail("frames wants a whole number from 0 to " + std::to_string(kMaxFrames));
            c.kind = Command::Frames;
            c.n = long(nums[0]);
        } else if (op == "tap") {
            if (!want(2, 2)) return fail("tap wants X Y");
            if (!point(0, 2)) return fail("tap's point is out of range" + range);
            c.kind = Command::Tap;
            c.a = nums[0];
            c.b = nums[1];
        } else if (op == "down" || op == "move" || op == "up" || op == "cancel") {
            if (!want(2, 3)) return fail(op + " wants X Y [FINGER]");
            if (!point(0, 2)) return fail(op + "'s point is out of range" + range);
            if (nums.size() == 3 && !whole(nums[2], 0, kMaxFinger))
                return fail(op + "'s finger is a whole number from 0 to " + std::to_string(kMaxFinger));
            c.kind = op == "down"   ? Command::Down
                   : op == "move" ? Command::Move
                   : op == "up"   ? Command::Up
                                  : Command::Cancel;
            c.a = nums[0];
            c.b = nums[1];
            // Finger 0 is also the one that tap and drag use, so a `down` without a finger shares
            // it with them.
            c.n = nums.size() == 3 ? long(nums[2]) : 0;
        } else if (op == "drag") {
            if (!want(4, 5)) return fail("drag wants X1 Y1 X2 Y2 [N]");
            if (!point(0, 4)) return fail("drag's points are out of range" + range);
            c.kind = Command::Drag;
            c.a = nums[0]; c.b = nums[1]; c.c = nums[2]; c.d = nums[3];
            if (nums.size() == 5 && !whole(nums[4], 1, double(kMaxDragSteps)))
                return fail("drag's N must be a whole number from 1 to " + std::to_string(kMaxDragSteps));
            c.n = nums.size() == 5 ? long(nums[4]) : 10;
        } else if (op == "back" || op == "background" || op == "foreground" || op == "dump") {
            if (!nums.empty()) return fail(op + " takes nothing");
            c.kind = op == "back" ? Command::Back : op == "background" ? Command::Background
                   : op == "foreground" ? Command::Foreground : Command::Dump;
        } else if (op == "shot") {
            if (w.size() < 2) return fail("shot wants a file");
            c.kind = Command::Shot;
            // The file is the rest of the line and not just w[1], so its name may hold spaces:
            // "shot my run.png  # end" gives "my run.png". The command is the line's first word,
            // so the first "shot" found is the command itself.
            c.text = line.substr(line.find("shot") + 4);
            c.text.erase(0, c.text.find_first_not_of(" \t"));
            // getline leaves the '\r' of a CR LF line ending in place; it would otherwise become
            // part of the file's name.
            c.text.erase(c.text.find_last_not_of(" \t\r") + 1);
        } else if (op == "expect") {
            if (w.size() != 3 || w[1] != "scene") return fail("expect wants: expect scene NAME");
            c.kind = Command::ExpectScene;
            c.text = w[2];
            // A name with a control byte can never be a scene's (and would be cut short when reported).
            if (line.find('\0') != std::string::npos ||
                std::any_of(c.text.begin(), c.text.end(), [](unsigned char ch) { return ch < 0x20 || ch == 0x7f; }))
                return fail("expect's scene name has a control character");
        } else {
            return fail("unknown command '" + op + "'");
        }
        out.push_back(c);
    }
    return true;
}

}  // namespace platform

namespace platform {

// `seen` concerns only the last frame a command plays, so commands that play none ignore it.
int playCommand(const Command& c, bool seen, ScriptPlayer& p, eng::Application* app) {
    using eng::TouchPhase;
    auto* d = eng::Director::getInstance();
    // A script's points are canvas points: they reach the game through the view, as a screen's do.
    auto touch = [&p](TouchPhase phase, double x, double y, long finger) {
        p.touch(phase, eng::GLView::getShared()->canvasToView({float(x), float(y)}), int(finger));
    };
    switch (c.kind) {
        case Command::Wait:
        case Command::Frames: p.frames(c.n, seen); break;
        case Command::Tap:
            touch(TouchPhase::Began, c.a, c.b, 0);
            // The frame between press and release lets the game run with the finger down. No frame
            // follows the release here, so what it changes can first be drawn by a later command.
            p.frames(1, seen);
            touch(TouchPhase::Ended, c.a, c.b, 0);
            break;
        case Command::Down: touch(TouchPhase::Began, c.a, c.b, c.n); break;
        case Command::Move: touch(TouchPhase::Moved, c.a, c.b, c.n); break;
        case Command::Up: touch(TouchPhase::Ended, c.a, c.b, c.n); break;
        case Command::Cancel: touch(TouchPhase::Cancelled, c.a, c.b, c.n); break;
        case Command::Drag:
            touch(TouchPhase::Began, c.a, c.b, 0);
            // Each step plays a frame and then moves, so N steps take N + 1 frames with the one
            // after the loop, 11 for the default 10. "drag 0 0 100 50 4" moves to 25 12.5, 50 25,
            // 75 37.5 and 100 50. These frames are never the command's last, hence false.
            // parseScript keeps N at 1 or more, so the division holds.
            for (long i = 1; i <= c.n && !p.stopped(); ++i) {
                p.frames(1, false);
                double t = double(i) / double(c.n);
                touch(TouchPhase::Moved, c.a + (c.c - c.a) * t, c.b + (c.d - c.b) * t, 0);
            }
            // Reached even when stopped() cut the steps short, so each press still gets its
            // release, at the drag's end point.
            p.frames(1, seen);
            touch(TouchPhase::Ended, c.c, c.d, 0);
            break;
        // The function runs at the start of the next frame, after playCommand has returned, so it
        // captures the pointer by value; a reference to a local would dangle.
        case Command::Back: p.input([d] { d->handleBackKey(); }); break;
        case Command::Background: p.input([app] { app->applicationDidEnterBackground(); }); break;
        case Command::Foreground: p.input([app] { app->applicationWillEnterForeground(); }); break;
        case Command::Shot: {
            std::string why;
            // Saves the frame last drawn, so the command that played it must have been given
            // `seen` as true; framesSeen sees to that.
            if (!p.shot(c.text, &why)) {
                eng::log("runner: cannot write screenshot '%s': %s", c.text.c_str(), why.c_str());
                std::fprintf(stderr, "script line %d: cannot write screenshot %s: %s\n", c.line, c.text.c_str(),
                             why.c_str());
                return 4;
            }
            break;
        }
        // Done at once, while Back waits for the next frame: a dump right after `back` still shows
        // the tree from before it.
        case Command::Dump: d->dumpTree(); break;
        case Command::ExpectScene: {
            eng::Scene* s = d->getRunningScene();
            // No running scene gives an empty name. parseScript never stores an empty one, so the
            // expect then fails.
            std::string name = s ? s->getName() : "";
            if (name != c.text) {
                std::fprintf(stderr, "script line %d: expected scene %s, running %s\n", c.line, c.text.c_str(),
                             name.empty() ? "(none)" : name.c_str());
                eng::trace::emit("expectFailed", "\"line\":" + std::to_string(c.line) + ",\"want\":" +
                                                     eng::trace::quote(c.text) + ",\"got\":" + eng::trace::quote(name));
                return 3;
            }
            break;
        }
    }
    return -1;
}

// Walks backwards, because whether a frame is looked at depends on what comes after it. For
// "frames 5", "tap 1 2", "shot a.png" the result is false, true, true: the shot needs the tap's
// frame, and the tap's frame replaces those of the first command.
std::vector<bool> framesSeen(const std::vector<Command>& script) {
    // A wait or frames of 0 plays nothing and so leaves the last frame in place: in "tap 1 2",
    // "frames 0", "shot a.png" the tap's frame is still the one saved.
    auto advances = [](const Command& c) {
        return c.kind == Command::Tap || c.kind == Command::Drag ||
               ((c.kind == Command::Wait || c.kind == Command::Frames) && c.n > 0);
    };
    std::vector<bool> seen(script.size(), false);
    bool next = true;  // the last frame of the run
    // Compares before it decrements, so index 0 is handled and an empty script never enters the
    // loop, although size_t cannot go below 0.
    for (size_t k = script.size(); k-- > 0;) {
        const Command& c = script[k];
        // Stored before `next` changes, since this command's own effect is on the commands before
        // it.
        seen[k] = next;
        if (c.kind == Command::Shot || c.kind == Command::Background) next = true;
        else if (advances(c)) next = false;
    }
    return seen;
}

}  // namespace platform
