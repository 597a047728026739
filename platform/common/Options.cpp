/*
 * Fills an Options from the command line, and prints the help text and the scene list.
 * parseOptions first takes the renderer and recording settings from the environment, then goes
 * through argv once, checking each value before it is stored. Rules that join two options are
 * checked after that pass, so the options may come in any order. The first problem ends the parse
 * with false and a message in error, and o may then be partly filled.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform.h"
#include "common/Environment.h"
#include "engine/SceneRegistry.h"

namespace platform {

// Sorts its own list of names, so the output does not depend on the order in which the registry
// gives them.
int listScenes() {
    std::vector<std::string> names = eng::SceneRegistry::get().names();
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) std::printf("%s\n", n.c_str());
    return 0;
}

// The text is a printf format whose one %s takes the program's name, so a percent sign added to it
// must be doubled. Its limits and defaults are written out by hand and must be changed together
// with the checks in parseOptions.
int printHelp(const char* program) {
    std::printf(
        "usage: %s [options]\n"
        "A desktop window by default; with --headless offscreen, on the virtual clock.\n"
        "  --headless                  draw offscreen, every frame 1/60 s of game time, as fast as it can\n"
        "  --script FILE               commands to play (docs/runner.md)\n"
        "  --trace FILE                write the run's events as JSON Lines\n"
        "  --writable DIR              the game's writable folder\n"
        "  --assets DIR                the asset folder (default: the one the build made)\n"
        "  --size WxH                  the view in pixels, 1 to 8192 each (default 960x640)\n"
        "  --start NAME                start on the scene class NAME (--list-scenes names them)\n"
        "  --cow N                     start with cow N chosen: 1 black, 2 brown, 3 white\n"
        "  --ads none|never-closes|closes-after:S\n"
        "                              the test host's interstitial (default none)\n"
        "  --draw-every-frame          headless: draw every frame, not only those read back\n"
        "  --stats                     headless: print what the run cost, at the end\n"
        "  --pace-changes              headless: a scene change's frames at 60 a second of wall time\n"
        "  --monkey SEED [--events N]  headless: after the script, N random events (default 1000)\n"
        "  --roam                      with --monkey and --start: let the monkey leave that scene\n"
        "  --no-hints                  no hint for a waiting player (for comparing runs)\n"
        "  --list-scenes               print the scene classes --start takes, and exit\n"
        "  --help                      print this, and exit\n"
        "Exit codes: 0 the script (and the monkey) ended; 1 no renderer, or the trace cannot be\n"
        "written; 2 bad input (option, script line, folder, scene, trace file); 3 an expect failed;\n"
        "4 a shot cannot be written; 5 the monkey found a fault; 128 + N after signal N.\n",
        program);
    return 0;
}

// An option given twice keeps its last value: --size 800x600 --size 960x640 leaves 960x640. Asking
// for help does not stop the parse, so --help followed by an unknown option still fails.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    // No option in the loop below sets these four, so they stay as the environment gave them.
    o.renderer = rendererOptionsFromEnvironment();
    o.picturesDrawn = picturesDrawnFromEnvironment();
    o.framesDrawn = framesDrawnFromEnvironment();
    o.decodeAhead = decodeAheadFromEnvironment();
    bool eventsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like: --script --stats makes "--stats" the
        // script's file name. It moves the loop's own i, so the value is not read again as an
        // option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Raw text of an option that must be checked before its field in o changes.
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--draw-every-frame") {
            o.drawEveryFrame = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--no-hints") {
            o.hints = false;
        } else if (a == "--pace-changes") {
            o.paceChanges = true;
        } else if (a == "--roam") {
            o.roam = true;
        } else if (a == "--list-scenes") {
            o.listScenes = true;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--trace") {
            if (!value(o.trace)) return false;
        } else if (a == "--writable") {
            if (!value(o.writable)) return false;
        } else if (a == "--assets") {
            if (!value(o.assets)) return false;
        } else if (a == "--start") {
            if (!value(o.start)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            // Whole digits only: no sign, no junk after the height, nothing that overflows.
            size_t x = v.find('x');
            // The length is checked before the conversion, so atoi sees at most 99999 and fits an
            // int. Leading zeros count towards the five characters: 00960 is 960, but 000960 is
            // refused.
            auto side = [](const std::string& t, int& out) {
                if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) return false;
                out = std::atoi(t.c_str());
                return out > 0 && out <= 8192;
            };
            int w = 0, h = 0;
            // The missing x is tested first, because npos + 1 wraps to 0 and would make the whole
            // text the height. The split is at the first x, so 960x640x2 fails on the height
            // "640x2", and 960x fails on an empty one.
            if (x == std::string::npos || !side(v.substr(0, x), w) || !side(v.substr(x + 1), h)) {
                error = "--size wants WxH, each from 1 to 8192, e.g. 960x640";
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--ads") {
            if (!value(v)) return false;
            // rfind with position 0 can match only at the very start, so it is a test for the
            // prefix.
            if (v != "none" && v != "never-closes" && v.rfind("closes-after:", 0) != 0) {
                error = "--ads wants none, never-closes or closes-after:S";
                return false;
            }
            if (v.rfind("closes-after:", 0) == 0) {
                char* end = nullptr;
                // 13 is the length of "closes-after:", so the number starts right behind the
                // colon.
                double s = std::strtod(v.c_str() + 13, &end);
                // Refuses a missing number and any text left after it. The range is written as a
                // negated "inside" test because strtod also reads "nan", for which both
                // comparisons are false; "inf" fails the upper bound.
                if (end == v.c_str() + 13 || *end || !(s >= 0 && s <= 86400)) {
                    error = "--ads closes-after:S wants seconds from 0 to 86400";
                    return false;
                }
            }
            // The whole text is kept, prefix included; the number read above served only for the
            // check.
            o.ads = v;
        } else if (a == "--monkey") {
            if (!value(v)) return false;
            char* end = nullptr;
            // strtoull sets errno on overflow but does not clear it on success, so an older ERANGE
            // would refuse a good seed. The result alone cannot tell, since overflow returns the
            // same value as the largest seed allowed.
            errno = 0;
            unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
            // The digits are checked as well because strtoull accepts a sign: -1 would become
            // 18446744073709551615.
            if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || errno == ERANGE) {
                error = "--monkey wants a seed, a whole number from 0 to 18446744073709551615";
                return false;
            }
            o.monkey = true;
            o.monkeySeed = seed;
        } else if (a == "--events") {
            if (!value(v)) return false;
            // Nine digits at most, so the number fits even a 32-bit long before atol reads it and
            // the limit is compared.
            if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos ||
                std::atol(v.c_str()) < 1 || std::atol(v.c_str()) > kMaxMonkeyEvents) {
                error = "--events wants a whole number from 1 to " + std::to_string(kMaxMonkeyEvents);
                return false;
            }
            o.monkeyEvents = std::atol(v.c_str());
            // Remembered apart from the number, which could equal the default, so that --events
            // without --monkey can be refused below.
            eventsGiven = true;
        } else if (a == "--cow") {
            if (!value(v)) return false;
            // Compared as text, so 01 or +1 is refused too.
            if (v != "1" && v != "2" && v != "3") {
                error = "--cow wants 1, 2 or 3";
                return false;
            }
            o.cow = std::atoi(v.c_str());
        } else {
            error = "unknown option " + a + " (--help lists them)";
            return false;
        }
    }
    // Checked only now, so --events 50 --monkey 7 is as good as the other order. When both
    // --events and --roam lack their --monkey, the message names --events.
    if ((eventsGiven || o.roam) && !o.monkey) {
        error = std::string(eventsGiven ? "--events" : "--roam") + " needs --monkey SEED";
        return false;
    }
    if (o.monkey && !o.headless) {
        error = "--monkey plays headless only: add --headless";
        return false;
    }
    // Headless with nothing to play would end at once, saying nothing.
    if (o.headless && o.script.empty() && !o.monkey && !o.help && !o.listScenes) {
        // --help and --list-scenes are let past the test above, since they need nothing to play.
        // An empty script name counts as no script.
        error = "--headless needs --script FILE, the commands to play (docs/runner.md; "
                "tools/examples/first-lap.txt plays the first lap), or --monkey SEED";
        return false;
    }
    return true;
}

}  // namespace platform
