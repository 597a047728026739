// The runner's command line: any arguments are refused with a reason or give options in range.
// The input's bytes are the arguments, split at each zero byte (no argument can hold one).
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"vellomar"};
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i]) {
            arg += char(data[i]);
        } else {
            args.push_back(arg);
            arg.clear();
        }
    }
    if (size) args.push_back(arg);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    platform::Options o;
    std::string error;
    if (!platform::parseOptions(int(args.size()), argv.data(), o, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!error.empty()) std::abort();
    if (o.width < 1 || o.width > 8192 || o.height < 1 || o.height > 8192) std::abort();
    if (o.cow < 0 || o.cow > 3) std::abort();
    if (o.monkeyEvents < 1 || o.monkeyEvents > platform::kMaxMonkeyEvents) std::abort();
    if (o.monkey && !o.headless) std::abort();
    // The test host reads the seconds the same way; what it reads must be in range.
    if (o.ads.rfind("closes-after:", 0) == 0) {
        double s = std::strtod(o.ads.c_str() + 13, nullptr);
        if (!(s >= 0 && s <= 86400)) std::abort();
    } else if (o.ads != "none" && o.ads != "never-closes") {
        std::abort();
    }
    return 0;
}
