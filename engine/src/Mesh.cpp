/*
 * Reads a text file that gives pictures an outline polygon and interior quadrilaterals, in
 * coordinates from 0 to 1. meshFor loads the file on first use and again when the asset root
 * changes, then answers from the map meshes_. The parser stops at the first bad line, and the
 * loader then drops the whole set, so a broken file never leaves some pictures with meshes and
 * others without. A null result means no mesh is known for the path.
 */
#include "engine/Mesh.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

namespace {
constexpr size_t kMaxMeshPoints = 64;

// "-" or u v pairs, each within the picture; at least three points.
bool parsePolygon(const std::string& field, std::vector<SpriteMesh::Point>& out, std::string& why) {
    out.clear();
    // A dash is a valid empty polygon, which skips the three-point minimum.
    if (field == "-") return true;
    std::istringstream in(field);
    std::string a, b;
    while (in >> a) {
        if (!(in >> b)) {
            why = "an odd number of coordinates";
            return false;
        }
        char* end = nullptr;
        float u = std::strtof(a.c_str(), &end);
        // The number must use up the whole token, so "0.5x" is refused although strtof would
        // accept its start.
        bool ok = *end == 0;
        float v = std::strtof(b.c_str(), &end);
        ok = ok && *end == 0;
        if (!ok || !std::isfinite(u) || !std::isfinite(v) || u < 0 || u > 1 || v < 0 || v > 1) {
            why = "a coordinate that is not a number from 0 to 1";
            return false;
        }
        out.push_back({u, v});
    }
    if (out.size() < 3 || out.size() > kMaxMeshPoints) {
        why = "a polygon of " + std::to_string(out.size()) + " points (3 to " + std::to_string(kMaxMeshPoints) + ")";
        return false;
    }
    return true;
}
}  // namespace

// Entries read before a bad line stay in out, so the caller must clear it on failure.
bool parseMeshes(const std::string& text, std::map<std::string, std::shared_ptr<const SpriteMesh>>& out,
                 std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Exactly two tabs are required and the name before the first must not be empty; if the
        // first tab is missing, t2 becomes npos as well.
        size_t t1 = line.find('\t'), t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos || line.find('\t', t2 + 1) != std::string::npos || t1 == 0) {
            error = "line " + std::to_string(number) + ": not three tab-separated fields";
            return false;
        }
        auto mesh = std::make_shared<SpriteMesh>();
        std::string why;
        // The last clause sets why inside the condition; the assigned text is not empty, so the
        // clause holds. Interior points come in groups of four: 8 make two quadrilaterals, 6 are
        // an error.
        if (!parsePolygon(line.substr(t1 + 1, t2 - t1 - 1), mesh->outline, why) ||
            !parsePolygon(line.substr(t2 + 1), mesh->interior, why) ||
            (mesh->interior.size() % 4 != 0 && !(why = "an interior that is not made of quadrilaterals").empty())) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        // An interior quadrilateral whose points are the unit square's four corners is the square.
        for (size_t q = 0; q + 4 <= mesh->interior.size() && !mesh->opaque; q += 4) {
            unsigned corners = 0;
            for (size_t i = q; i < q + 4; ++i) {
                const SpriteMesh::Point& p = mesh->interior[i];
                // Corner (0,0) sets bit 1, (1,0) bit 2, (0,1) bit 4 and (1,1) bit 8, which add up
                // to 15. A repeated corner leaves another bit unset, so the total falls short.
                if ((p.u == 0 || p.u == 1) && (p.v == 0 || p.v == 1)) corners |= 1u << (int(p.u) + 2 * int(p.v));
            }
            mesh->opaque = corners == 15;
        }
        // A later line with the same name replaces the earlier one.
        out[line.substr(0, t1)] = std::move(mesh);
    }
    return true;
}

std::shared_ptr<const SpriteMesh> MeshFile::meshFor(const std::string& path) {
    const std::string& root = FileUtils::get().getAssetRoot();
    if (!read_ || root != root_) {
        // Marked as read before trying, so a missing or broken file is logged once per root and
        // not on each lookup.
        read_ = true;
        root_ = root;
        meshes_.clear();
        if (!FileUtils::get().assetExists(kFile)) {
            log("texture: no mesh file '%s'; pictures are drawn as whole quads", kFile);
        } else if (auto data = FileUtils::get().readAsset(kFile)) {
            std::string error;
            if (!parseMeshes(std::string(data->begin(), data->end()), meshes_, error)) {
                log("texture: broken mesh file '%s': %s; pictures are drawn as whole quads", kFile, error.c_str());
                meshes_.clear();
            }
        }
    }
    auto it = meshes_.find(path);
    return it == meshes_.end() ? nullptr : it->second;
}

}  // namespace eng
