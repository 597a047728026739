#include "common/FrameRecorder.h"

#include <cmath>
#include <cstdio>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace platform {

namespace {

// A texture by its file in the asset folder, or, made in code (a render texture, the white
// texture, a placeholder), by its size alone.
std::string textureField(const eng::Texture2D* t) {
    if (!t) return "none 0 0";
    const std::string& path = t->getPath();
    if (!t->isPlaceholder() && !path.empty() && path.find('\t') == std::string::npos &&
        eng::FileUtils::get().assetExists(path))
        return "file " + std::to_string(t->getPixelsWide()) + " " + std::to_string(t->getPixelsHigh()) + "\t" + path;
    return "made " + std::to_string(t->getPixelsWide()) + " " + std::to_string(t->getPixelsHigh());
}

void points(std::string& out, const std::vector<eng::SpriteMeshPoint>& ps) {
    // Appended apart, not as " " + ...: GCC 12 sees a false overlap (-Wrestrict) in that at -O2.
    out += ' ';
    out += std::to_string(ps.size());
    char buf[64];
    for (const auto& p : ps) {
        std::snprintf(buf, sizeof buf, " %.9g %.9g", double(p.u), double(p.v));
        out += buf;
    }
}

}  // namespace

void FrameRecorder::quad(const eng::DrawSource& src, eng::BlendFunc blend, const eng::QuadVertex v[4]) {
    const std::string& scene = eng::TextureCache::get().drawingScene();
    if (current_.lines.empty()) scene_ = scene;
    else if (scene != scene_) mixed_ = true;
    // `quad` fields: blend, white, the move onto the texture, four vertices; then the texture, and
    // the mesh on a line of its own (`-` for none).
    char buf[160];
    std::snprintf(buf, sizeof buf, "quad %u %u %d %.9g %.9g %.9g %.9g", blend.src, blend.dst, src.white ? 1 : 0,
                  double(src.au), double(src.bu), double(src.av), double(src.bv));
    std::string line = buf;
    for (int i = 0; i < 4; ++i) {
        std::snprintf(buf, sizeof buf, " %.9g %.9g %.9g %.9g %u %u %u %u", double(v[i].x), double(v[i].y),
                      double(v[i].u), double(v[i].v), v[i].r, v[i].g, v[i].b, v[i].a);
        line += buf;
    }
    line += ' ';  // apart, as in points()
    line += textureField(src.texture);
    current_.lines.push_back(std::move(line));
    std::string mesh = "mesh";
    if (src.mesh) {
        mesh += src.mesh->opaque ? " 1" : " 0";
        points(mesh, src.mesh->outline);
        points(mesh, src.mesh->interior);
    } else {
        mesh += " -";
    }
    current_.lines.push_back(std::move(mesh));
    current_.area += std::fabs(double(v[1].x - v[0].x) * double(v[2].y - v[0].y) -
                               double(v[1].y - v[0].y) * double(v[2].x - v[0].x));
}

void FrameRecorder::frameEnded() {
    Frame f = std::move(current_);
    current_ = Frame{};
    bool mixed = mixed_;
    mixed_ = false;
    if (f.lines.empty() || mixed || eng::Director::getInstance()->isInTransition()) return;
    Frame& best = busiest_[scene_];
    if (f.area > best.area) best = std::move(f);
}

bool FrameRecorder::write() const {
    if (busiest_.empty()) return true;
    eng::Size canvas = eng::GLView::getShared()->getDesignResolutionSize();
    std::string out;
    for (const auto& [scene, f] : busiest_) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "frame %zu %.9g %.9g %.9g\t", f.lines.size() / 2, f.area, double(canvas.width),
                      double(canvas.height));
        out += buf + scene + "\n";
        for (const std::string& l : f.lines) out += l + "\n";
    }
    // One write: the game tests' runs append to one file side by side.
    FILE* file = std::fopen(file_.c_str(), "a");
    if (!file) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace platform
