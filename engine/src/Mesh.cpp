/*
 * Reads a text file of polygons and looks them up by picture path. A line holds three
 * tab-separated fields: the picture, an outline and an interior, with points as u v pairs. meshFor
 * loads the file on first use, parseMeshes splits the lines, parsePolygon checks each field and
 * parseDecimalFloat converts the words. One broken line drops the whole file, and lookups then
 * return null.
 */
#include "engine/Mesh.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

// Succeeds only if the whole of s is a number; out may be written even on failure. "-0.25" gives
// digits 25 and after 2, so 25 / 100, negated.
bool parseDecimalFloat(std::string_view s, float& out) {
    // [-]digits[.digits] with at most 2^24 in its digits and at most ten after the point: both the
    // digits and the power of ten are exact floats, so one float division rounds as a full parse
    // would. Anything else goes to the C library.
    size_t i = 0;
    bool negative = !s.empty() && s[0] == '-';
    if (negative) ++i;
    uint32_t digits = 0;
    // after is -1 until the point is seen, then counts the digits behind it.
    int after = -1, count = 0;
    bool fast = i < s.size();
    for (; fast && i < s.size(); ++i) {
        char c = s[i];
        if (c == '.' && after < 0) {
            after = 0;
        } else if (c >= '0' && c <= '9') {
            // Nine digits fit in 32 bits but ten may not, so the tenth sends the text to strtof.
            if (++count > 9) fast = false;
            digits = digits * 10 + uint32_t(c - '0');
            if (after >= 0) ++after;
        } else {
            fast = false;
        }
    }
    fast = fast && count > 0 && digits <= (1u << 24) && after <= 10;
    if (fast) {
        static constexpr float kTens[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
        float f = float(digits) / kTens[after < 0 ? 0 : after];
        out = negative ? -f : f;
        return true;
    }
    // strtof needs a terminated string, which a view does not promise. It must also stop at the
    // end: "1x" leaves end at the x and fails.
    std::string copy(s);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return !copy.empty() && *end == 0;
}

namespace {
constexpr size_t kMaxMeshPoints = 64;

// isspace is undefined for negative values other than EOF, hence the cast.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The next word of `field` from `at` (white space between), or an empty view at its end.
std::string_view nextWord(std::string_view field, size_t& at) {
    while (at < field.size() && isSpace(field[at])) ++at;
    size_t start = at;
    while (at < field.size() && !isSpace(field[at])) ++at;
    return field.substr(start, at - start);
}

// "-" or u v pairs, each within the picture; at least three points.
bool parsePolygon(std::string_view field, std::vector<SpriteMesh::Point>& out, std::string& why) {
    out.clear();
    if (field == "-") return true;
    size_t at = 0;
    for (std::string_view a = nextWord(field, at); !a.empty(); a = nextWord(field, at)) {
        std::string_view b = nextWord(field, at);
        if (b.empty()) {
            why = "an odd number of coordinates";
            return false;
        }
        float u = 0, v = 0;
        bool ok = parseDecimalFloat(a, u);
        ok = parseDecimalFloat(b, v) && ok;
        if (!ok || !std::isfinite(u) || !std::isfinite(v) || u < 0 || u > 1 || v < 0 || v > 1) {
            why = "a coordinate that is not a number from 0 to 1";
            return false;
        }
        out.push_back({u, v});
    }
    // An empty field also ends here, with 0 points; only "-" stands for no polygon.
    if (out.size() < 3 || out.size() > kMaxMeshPoints) {
        why = "a polygon of " + std::to_string(out.size()) + " points (3 to " + std::to_string(kMaxMeshPoints) + ")";
        return false;
    }
    return true;
}
}  // namespace

// A repeated picture replaces the earlier entry. On failure the meshes of earlier lines stay in
// out, so the caller has to clear it.
bool parseMeshes(const std::string& text, std::map<std::string, std::shared_ptr<const SpriteMesh>>& out,
                 std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t t1 = line.find('\t'), t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos || line.find('\t', t2 + 1) != std::string::npos || t1 == 0) {
            error = "line " + std::to_string(number) + ": not three tab-separated fields";
            return false;
        }
        auto mesh = std::make_shared<SpriteMesh>();
        std::string why;
        std::string_view view(line);
        // The last condition sets the reason inside the test; the text is never empty, so a count
        // that is not a multiple of 4 always takes the branch.
        if (!parsePolygon(view.substr(t1 + 1, t2 - t1 - 1), mesh->outline, why) ||
            !parsePolygon(view.substr(t2 + 1), mesh->interior, why) ||
            (mesh->interior.size() % 4 != 0 && !(why = "an interior that is not made of quadrilaterals").empty())) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        // An interior quadrilateral whose points are the unit square's four corners is the square.
        for (size_t q = 0; q + 4 <= mesh->interior.size() && !mesh->opaque; q += 4) {
            unsigned corners = 0;
            for (size_t i = q; i < q + 4; ++i) {
                const SpriteMesh::Point& p = mesh->interior[i];
                // Each corner sets its own bit: (1, 0) sets bit 1 and (0, 1) bit 2. All four make
                // 15 in whatever order, while a repeated corner leaves a bit unset.
                if ((p.u == 0 || p.u == 1) && (p.v == 0 || p.v == 1)) corners |= 1u << (int(p.u) + 2 * int(p.v));
            }
            mesh->opaque = corners == 15;
        }
        out[line.substr(0, t1)] = std::move(mesh);
    }
    return true;
}

std::shared_ptr<const SpriteMesh> MeshFile::meshFor(const std::string& path) {
    const std::string& root = FileUtils::get().getAssetRoot();
    // A changed asset root makes the loaded meshes stale. read_ is set before the attempt, so a
    // missing or broken file is reported once and not at each lookup.
    if (!read_ || root != root_) {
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
