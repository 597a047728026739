// The runner's script parser: any bytes are refused with a line number or give commands in range.
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<platform::Command> script;
    std::string error;
    if (!platform::parseScript(std::string(reinterpret_cast<const char*>(data), size), script, error)) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    for (const platform::Command& c : script) {
        // The comparison is negated so that NaN, which fails every comparison, aborts too.
        for (double v : {c.a, c.b, c.c, c.d})
            if (!(std::fabs(v) <= platform::kMaxCoordinate)) std::abort();
        if (c.n < 0 || c.n > platform::kMaxFrames) std::abort();
        // Other commands may carry a count of zero, but a drag needs at least one step.
        if (c.kind == platform::Command::Drag && (c.n < 1 || c.n > platform::kMaxDragSteps)) std::abort();
        // Read as unsigned, bytes from 0x80 up pass; as signed chars they would be negative and
        // count as control characters.
        if (c.kind == platform::Command::ExpectScene)
            for (unsigned char ch : c.text)
                if (ch < 0x20) std::abort();
    }
    return 0;
}
