/*
 * Turns a seeded stream of numbers into player input. next() rolls the kind of event, takes its
 * points from the boxes of the running scene's nodes or from the whole canvas, and returns
 * commands to be played in order. Only state_ lasts between calls, so one more or one fewer draw
 * anywhere changes all that follows for the same seed. The scene is read during the call, so
 * earlier commands must have been played before the next call.
 */
#include "headless/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"

namespace platform {

namespace {

constexpr double kW = 960, kH = 640;

struct Box {
    double x0, y0, x1, y1;
};

// Boxes, in canvas points, of the visible nodes with a size; hidden subtrees are skipped.
void collect(eng::Node* n, std::vector<Box>& out) {
    if (!n->isVisible()) return;
    eng::Size s = n->getContentSize();
    if (s.width > 0 && s.height > 0) {
        eng::Affine m = n->nodeToWorldTransform();
        eng::Vec2 p[4] = {m.apply({0, 0}), m.apply({s.width, 0}), m.apply({0, s.height}), m.apply({s.width, s.height})};
        // All four corners count, since under a rotation any of them can be the outermost.
        Box b{p[0].x, p[0].y, p[0].x, p[0].y};
        for (auto& q : p) {
            b.x0 = std::min<double>(b.x0, q.x); b.x1 = std::max<double>(b.x1, q.x);
            b.y0 = std::min<double>(b.y0, q.y); b.y1 = std::max<double>(b.y1, q.y);
        }
        // Only what can be touched: clipped to the canvas, with a little margin.
        b.x0 = std::max(b.x0, -20.0); b.y0 = std::max(b.y0, -20.0);
        b.x1 = std::min(b.x1, kW + 20); b.y1 = std::min(b.y1, kH + 20);
        // A full-canvas background would take most taps from the things on it.
        bool background = b.x1 - b.x0 >= kW && b.y1 - b.y0 >= kH;
        // Clipping turns a box that lies outside inside out, which drops it: x from 1000 to 1100
        // becomes 1000 to 980.
        if (b.x1 > b.x0 && b.y1 > b.y0 && std::isfinite(b.x0 + b.x1 + b.y0 + b.y1) && !background) out.push_back(b);
    }
    // Children are visited even when their parent gave no box, as with a background or a node
    // without a size.
    for (eng::Node* c : n->getChildren()) collect(c, out);
}

// The numbers depend on the kind: n is the finger for Down, Move and Up and the count for Frames;
// a Drag runs from a, b to c, d.
Command make(Command::Kind k, double a = 0, double b = 0, double c = 0, double d = 0, long n = 0) {
    Command cmd{k, 0, a, b, c, d, n, {}};
    return cmd;
}

}  // namespace

uint64_t Monkey::random() {
    // splitmix64: small, fast and the same everywhere.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly and scale to 0 up to but not including 1, so uniform(2, 40)
// cut to a whole number gives 2 to 39.
double Monkey::uniform(double lo, double hi) { return lo + (hi - lo) * double(random() >> 11) * 0x1.0p-53; }

void Monkey::anywhere(double& x, double& y) {
    // Whole points print exactly with %g, so a replayed script touches the same places.
    x = std::round(uniform(-10, kW + 10));
    y = std::round(uniform(-10, kH + 10));
}

void Monkey::aim(double& x, double& y) {
    std::vector<Box> boxes;
    if (eng::Scene* s = eng::Director::getInstance()->getRunningScene()) collect(s, boxes);
    if (boxes.empty()) return anywhere(x, y);
    // Each box is equally likely whatever its size; the list must not be empty here, or the
    // remainder would divide by zero.
    const Box& b = boxes[size_t(random() % boxes.size())];
    // Mostly inside, sometimes just beside it, as a finger misses.
    double mx = (b.x1 - b.x0) * 0.15, my = (b.y1 - b.y0) * 0.15;
    // A box from 200 to 300 is aimed at from 185 to 315.
    x = std::round(uniform(b.x0 - mx, b.x1 + mx));
    y = std::round(uniform(b.y0 - my, b.y1 + my));
}

std::vector<Command> Monkey::next() {
    std::vector<Command> out;
    double roll = uniform(0, 100);
    double x, y, x2, y2;
    // The limits are running totals, so a band's width is its share in percent: 45 to 65 makes 20
    // in 100 events drags, and 83 to 87 makes 4 in 100 Back.
    if (roll < 45) {
        aim(x, y);
        out.push_back(make(Command::Tap, x, y));
    } else if (roll < 65) {
        aim(x, y);
        if (chance(0.7)) aim(x2, y2); else anywhere(x2, y2);
        out.push_back(make(Command::Drag, x, y, x2, y2, long(uniform(2, 40))));
    } else if (roll < 75) {
        anywhere(x, y);
        out.push_back(make(Command::Tap, x, y));
    } else if (roll < 83) {
        // Two or three fingers down together, wandering, lifted in any order.
        int fingers = chance(0.7) ? 2 : 3;
        // Where each finger is now: a Move steps on from here, and the Up must come at the last
        // place.
        std::vector<std::pair<double, double>> at(static_cast<size_t>(fingers));
        for (int f = 0; f < fingers; ++f) {
            aim(at[size_t(f)].first, at[size_t(f)].second);
            out.push_back(make(Command::Down, at[size_t(f)].first, at[size_t(f)].second, 0, 0, f));
            if (chance(0.5)) out.push_back(make(Command::Frames, 0, 0, 0, 0, 1));
        }
        int moves = int(uniform(0, 8));
        for (int m = 0; m < moves; ++m) {
            int f = int(random() % uint64_t(fingers));
            auto& p = at[size_t(f)];
            // aim() can start a finger further out than this, so its first move may jump back to
            // the limit.
            p.first = std::round(std::clamp(p.first + uniform(-60, 60), -10.0, kW + 10));
            p.second = std::round(std::clamp(p.second + uniform(-60, 60), -10.0, kH + 10));
            out.push_back(make(Command::Move, p.first, p.second, 0, 0, f));
            out.push_back(make(Command::Frames, 0, 0, 0, 0, 1));
        }
        std::vector<int> order;
        for (int f = 0; f < fingers; ++f) order.push_back(f);
        // A Fisher-Yates shuffle: with three fingers the last place is drawn from three, then the
        // middle one from two.
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[size_t(random() % i)]);
        // Every finger put down is lifted within the same event, so none is still held when the
        // next one begins.
        for (int f : order) out.push_back(make(Command::Up, at[size_t(f)].first, at[size_t(f)].second, 0, 0, f));
    } else if (roll < 87) {
        out.push_back(make(Command::Back));
    } else if (roll < 90) {
        out.push_back(make(Command::Background));
        if (chance(0.5)) out.push_back(make(Command::Frames, 0, 0, 0, 0, long(uniform(1, 60))));
        // Always paired with the Background above, so later events do not play to an app left in
        // the background.
        out.push_back(make(Command::Foreground));
    } else {
        out.push_back(make(Command::Frames, 0, 0, 0, 0, long(uniform(10, 150))));
    }
    // A child rarely waits for the end of anything.
    if (chance(0.6)) out.push_back(make(Command::Frames, 0, 0, 0, 0, long(uniform(1, 30))));
    return out;
}

std::string Monkey::scriptLine(const Command& c) {
    char b[160];
    switch (c.kind) {
        // Scripts give a wait in seconds, at 60 frames each: n = 90 prints "wait 1.5".
        case Command::Wait: std::snprintf(b, sizeof b, "wait %g", double(c.n) / 60); break;
        case Command::Frames: std::snprintf(b, sizeof b, "frames %ld", c.n); break;
        case Command::Tap: std::snprintf(b, sizeof b, "tap %g %g", c.a, c.b); break;
        case Command::Down: std::snprintf(b, sizeof b, "down %g %g %ld", c.a, c.b, c.n); break;
        case Command::Move: std::snprintf(b, sizeof b, "move %g %g %ld", c.a, c.b, c.n); break;
        case Command::Up: std::snprintf(b, sizeof b, "up %g %g %ld", c.a, c.b, c.n); break;
        case Command::Cancel: std::snprintf(b, sizeof b, "cancel %g %g %ld", c.a, c.b, c.n); break;
        case Command::Drag: std::snprintf(b, sizeof b, "drag %g %g %g %g %ld", c.a, c.b, c.c, c.d, c.n); break;
        case Command::Back: return "back";
        case Command::Background: return "background";
        case Command::Foreground: return "foreground";
        case Command::Dump: return "dump";
        // Kinds with a text skip the buffer, as the text may be longer than it.
        case Command::Shot: return "shot " + c.text;
        case Command::ExpectScene: return "expect scene " + c.text;
    }
    // b holds only what a case above wrote, so a new kind needs its own case.
    return b;
}

}  // namespace platform
