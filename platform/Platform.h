#pragma once
// How the game's executable meets a machine: a desktop window or the headless runner.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Renderer.h"

namespace eng {
class Application;
}

namespace platform {

struct Options {
    bool headless = false;
    bool listScenes = false;  // print the registered scene classes and exit
    bool help = false;        // print the options and exit
    std::string script, trace, writable, assets, start;
    int width = 960, height = 640;
    std::string ads = "none";  // none | never-closes | closes-after:S
    int cow = 0;               // 0: leave the game's own value
    bool hints = true;         // false: no scene shows the hint for a player who waits
    bool drawEveryFrame = false;  // headless: draw every frame, not only those read back
    bool stats = false;           // headless: print what the run cost at the end
    bool paceChanges = false;     // headless: frames of a scene change take 1/60 s of wall time each
    bool monkey = false;          // after the script, random play: --monkey SEED --events N
    uint64_t monkeySeed = 0;
    long monkeyEvents = 1000;
    bool roam = false;  // the monkey may leave a --start scene for good (else that scene starts again)
    eng::RendererOptions renderer;  // from the environment (common/Environment.h)
    std::string picturesDrawn;      // the picture recorder's file; empty: none
    std::string framesDrawn;        // headless: each scene's busiest frame appended here; empty: none
    bool decodeAhead = true;        // the next scene's pages decoded ahead
};

// The most events one monkey run takes.
constexpr long kMaxMonkeyEvents = 100000000;

// What the game gives the platform.
struct Game {
    // Creates the application object (once).
    std::function<eng::Application*()> createApplication;
    // Applies game-specific options (the chosen cow) before the application starts.
    std::function<void(const Options&)> applyOptions;
    // Default asset folder when --assets is not given.
    std::string defaultAssets;
    // The name of the scene the application will start on, asked once --start is known: its atlas
    // pages decode while the graphics start. Unset: they are loaded when the scene is made.
    std::function<std::string()> firstScene;
};

// Parses the command line; false with `error` set on a bad option.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
// Runs in a desktop window until the window closes or the game ends. Returns the exit code.
int runDesktop(const Options& opts, const Game& game);
// Runs offscreen on the virtual clock, playing the script and then the monkey. Returns 0; 1 when it
// cannot run or its trace cannot be written; 2 for bad input (a script line, a missing folder, an
// unknown scene); 3 when an expect fails; 4 when a shot cannot be written (the script stops there);
// 5 when the monkey finds a fault; 128 + the signal's number after SIGINT or SIGTERM.
int runHeadless(const Options& opts, const Game& game);
// Runs in the browser page: the frame loop on its animation frames, its input, Web Audio, the
// page's host; with a script, the runner's script on the virtual clock. Returns at once (0, or 2
// for bad input); the page keeps the game running.
int runWeb(const Options& opts, const Game& game);
// In the browser: the page shows the grown-up why the game cannot start (a bad address setting).
void webRefused(const std::string& why);
// Prints the name of every registered scene class, one a line, sorted, for --start and tools.
// Returns 0.
int listScenes();
// Prints the options, the exit codes and where the rest is written down. Returns 0.
int printHelp(const char* program);

}  // namespace platform
