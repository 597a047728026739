#pragma once
// Pictures' drawing meshes, made at asset time (meshes.txt in the asset folder).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct SpriteMeshPoint {
    float u, v;
};

// A picture's drawing mesh: polygons in the picture's own unit coordinates (u to the right, v down),
// convex, in order around them.
struct SpriteMesh {
    using Point = SpriteMeshPoint;
    // Encloses every texel that is not all zero, grown past what linear filtering reaches: outside
    // it the picture adds nothing to the frame (under a blend that keeps the frame where the
    // picture is zero). Empty: draw the whole quad.
    std::vector<Point> outline;
    // Convex quadrilaterals, four points each, inside which every texel filtering can reach has
    // alpha 255. Empty: none.
    std::vector<Point> interior;
    // One of them is the whole picture: it may draw without blending.
    bool opaque = false;
};

// One number of the mesh file, bit for bit as strtof reads it, without strtof's long-double
// arithmetic (emulated in the browser's build) for the plain decimals the asset step writes.
// False unless all of `s` is a number.
bool parseDecimalFloat(std::string_view s, float& out);

// Reads the mesh file's text: each line `picture<TAB>outline<TAB>interior`, polygons as `u v` pairs
// or `-`. False with the line and reason in `error` on the first bad line.
bool parseMeshes(const std::string& text, std::map<std::string, std::shared_ptr<const SpriteMesh>>& out,
                 std::string& error);

// The asset folder's mesh file, read once a folder: a missing or broken file is logged once, and
// its pictures draw as whole quads.
class MeshFile {
public:
    static constexpr const char* kFile = "meshes.txt";
    // The mesh of a picture by its path in the current asset folder; null without one.
    std::shared_ptr<const SpriteMesh> meshFor(const std::string& path);

private:
    std::map<std::string, std::shared_ptr<const SpriteMesh>> meshes_;
    std::string root_;
    bool read_ = false;
};

}  // namespace eng
