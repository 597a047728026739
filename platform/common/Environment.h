#pragma once
// The renderer's switches and the picture recorder's file, from the environment, for the tools that
// compare runs: VELLOMAR_HANDOVER=0, VELLOMAR_UNBLENDED=0, VELLOMAR_UNTINTED=0;
// VELLOMAR_PICTURES_DRAWN=FILE, VELLOMAR_FRAMES_DRAWN=FILE (each scene's busiest frame, for the
// renderer bench); and the texture cache's VELLOMAR_DECODE_AHEAD=0.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Renderer.h"

namespace platform {

inline eng::RendererOptions rendererOptionsFromEnvironment() {
    auto on = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || std::strcmp(v, "0") != 0;
    };
    eng::RendererOptions o;
    o.handOver = on("VELLOMAR_HANDOVER");
    o.opaqueUnblended = on("VELLOMAR_UNBLENDED");
    o.untintedWhite = on("VELLOMAR_UNTINTED");
    return o;
}

// Whether the next scene's pages are decoded ahead.
inline bool decodeAheadFromEnvironment() {
    const char* v = std::getenv("VELLOMAR_DECODE_AHEAD");
    return !v || std::strcmp(v, "0") != 0;
}

// The file each scene's drawn pictures are appended to; empty: none.
inline std::string picturesDrawnFromEnvironment() {
    const char* f = std::getenv("VELLOMAR_PICTURES_DRAWN");
    return f ? f : "";
}

// The file each scene's busiest frame is appended to; empty: none.
inline std::string framesDrawnFromEnvironment() {
    const char* f = std::getenv("VELLOMAR_FRAMES_DRAWN");
    return f ? f : "";
}

}  // namespace platform
