// The mesh file: any bytes are refused with the line and reason, or give polygons the renderer can
// draw (3 to 64 points inside the picture, an interior of whole quadrilaterals).
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/Texture.h"

namespace {
void inside(const std::vector<eng::SpriteMesh::Point>& poly, bool interior) {
    if (poly.empty()) return;
    if (poly.size() < 3 || poly.size() > 64 || (interior && poly.size() % 4 != 0)) std::abort();
    for (const auto& p : poly)
        if (!(p.u >= 0 && p.u <= 1 && p.v >= 0 && p.v <= 1)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::shared_ptr<const eng::SpriteMesh>> meshes;
    std::string error;
    if (!eng::parseMeshes(std::string(reinterpret_cast<const char*>(data), size), meshes, error)) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    for (const auto& [path, mesh] : meshes) {
        if (path.empty() || path.find('\t') != std::string::npos || !mesh) std::abort();
        inside(mesh->outline, false);
        inside(mesh->interior, true);
    }
    return 0;
}
