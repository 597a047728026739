#pragma once
// Random play at the mix a small child produces: taps and drags mostly on and near what the running
// scene shows, taps anywhere, several fingers at once, Back, leaving and re-entering the app, waits.
// The same seed gives the same events on the same game.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Script.h"

namespace platform {

class Monkey {
public:
    explicit Monkey(uint64_t seed) : state_(seed) {}
    // The commands of the next event, aimed at the running scene's nodes as they are now.
    std::vector<Command> next();
    // A command as a script line, so a run can be replayed as a script.
    static std::string scriptLine(const Command& c);

private:
    uint64_t random();
    double uniform(double lo, double hi);
    bool chance(double p) { return uniform(0, 1) < p; }
    // A point on or near a visible node of the running scene, or anywhere when it shows none.
    void aim(double& x, double& y);
    void anywhere(double& x, double& y);
    uint64_t state_;
};

}  // namespace platform
