#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform.h"
#include "engine/SceneRegistry.h"

namespace platform {

int listScenes() {
    std::vector<std::string> names = eng::SceneRegistry::get().names();
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) std::printf("%s\n", n.c_str());
    return 0;
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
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
            int w = 0, h = 0;
            char x = 0;
            if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
                error = "--size wants WxH, e.g. 960x640";
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--ads") {
            if (!value(v)) return false;
            if (v != "none" && v != "never-closes" && v.rfind("closes-after:", 0) != 0) {
                error = "--ads wants none, never-closes or closes-after:S";
                return false;
            }
            if (v.rfind("closes-after:", 0) == 0) {
                char* end = nullptr;
                double s = std::strtod(v.c_str() + 13, &end);
                if (end == v.c_str() + 13 || *end || s < 0) {
                    error = "--ads closes-after:S wants seconds";
                    return false;
                }
            }
            o.ads = v;
        } else if (a == "--cow") {
            if (!value(v)) return false;
            if (v != "1" && v != "2" && v != "3") {
                error = "--cow wants 1, 2 or 3";
                return false;
            }
            o.cow = std::atoi(v.c_str());
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace platform
