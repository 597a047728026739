// Tight meshes, opaque interiors drawn with depth, opaque pictures unblended and white quads without
// their colour must give the frame the plain quads give, pixel for pixel: a busy frame of pictures
// with transparent margins, meshed by the asset step's own tool.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <stb_image_write.h>

#include "deep/DeepRenderer.h"
#include "support.h"

using namespace eng;
using testing_support::EngineTest;

namespace {

// The fixture's director drawing through the renderer with the passes for deep frames.
class FragmentsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        delete renderer;
        renderer = deep = new DeepRenderer();
        ASSERT_TRUE(deep->initGL());
        deep->setDefaultFramebuffer(gl->framebuffer());
        Director::getInstance()->setRenderer(deep);
    }
    DeepRenderer* deep = nullptr;  // the fixture's renderer
};

uint32_t noise(uint32_t x, uint32_t y, uint32_t salt) {
    uint32_t h = (x * 73856093u) ^ (y * 19349663u) ^ (salt * 83492791u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// A picture of w x h: `shape` says how opaque each texel is (0 to 1); its colours are noisy, so a
// sample taken a hair off shows in the frame.
template <class Shape>
void writeNoisy(const std::string& path, int w, int h, uint32_t salt, Shape shape) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = std::clamp(shape(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            uint32_t n = noise(uint32_t(x), uint32_t(y), salt);
            p[3] = uint8_t(a * 255.0f + 0.5f);
            // Transparent texels keep colour in some pictures, as a painting program leaves them.
            bool keep = p[3] > 0 || (salt & 1);
            p[0] = keep ? uint8_t(n) : 0;
            p[1] = keep ? uint8_t(n >> 8) : 0;
            p[2] = keep ? uint8_t(n >> 16) : 0;
        }
    stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4);
}

struct Look {
    const char* picture;
    bool flipX, flipY, subRect, additive;
    uint8_t opacity;
    Color3B colour;
};

class BusyFrame {
public:
    explicit BusyFrame(const std::string& assets) {
        namespace fs = std::filesystem;
        // A disc well inside its picture, soft at the rim.
        writeNoisy(assets + "/disc.png", 64, 48, 2, [](float x, float y) {
            return 20.5f - std::hypot(x - 30, (y - 25) * 1.2f);
        });
        // A diamond that reaches the left and top edges, transparent texels coloured.
        writeNoisy(assets + "/kite.png", 40, 56, 3, [](float x, float y) {
            return 1.2f * (28 - std::fabs(x - 12) - std::fabs(y - 22) * 0.8f);
        });
        // Opaque all over.
        writeNoisy(assets + "/board.png", 32, 32, 4, [](float, float) { return 1.0f; });
        // A ring: its middle is see-through, so it has no interior there.
        writeNoisy(assets + "/ring.png", 50, 50, 6, [](float x, float y) {
            float d = std::hypot(x - 25, y - 25);
            return std::min(22.0f - d, d - 12.0f);
        });
        std::string cmd = std::string("python3 '") + VELLOMAR_SOURCE_DIR + "/tools/meshes.py' --out '" + assets +
                          "' >/dev/null";
        ok = std::system(cmd.c_str()) == 0 && fs::exists(assets + "/meshes.txt");
    }

    // The same few hundred sprites every time: turned, scaled unevenly, mirrored, parts of pictures,
    // see-through, tinted, added.
    void build() {
        auto* layer = Layer::create();
        static const Look looks[] = {
            {"disc.png", false, false, false, false, 255, {255, 255, 255}},
            {"kite.png", true, false, false, false, 255, {200, 255, 120}},
            {"board.png", false, true, false, false, 255, {255, 255, 255}},
            {"ring.png", false, false, false, false, 255, {255, 255, 255}},
            {"disc.png", true, true, false, false, 160, {255, 255, 255}},
            {"kite.png", false, false, true, false, 255, {255, 255, 255}},
            {"ring.png", false, true, false, true, 255, {255, 180, 90}},
            {"board.png", false, false, true, false, 255, {90, 255, 255}},
            {"disc.png", false, false, false, true, 200, {255, 255, 255}},
        };
        for (uint32_t i = 0; i < 600; ++i) {
            const Look& l = looks[noise(i, 1, 9) % std::size(looks)];
            Sprite* s = Sprite::create(l.picture);
            if (l.subRect) {
                Size size = s->getTexture()->getContentSize();
                s->setTextureRect(Rect(3, 2, size.width - 9, size.height / 2));
            }
            s->setFlippedX(l.flipX);
            s->setFlippedY(l.flipY);
            s->setOpacity(l.opacity);
            s->setColor(l.colour);
            if (l.additive) s->setBlendFunc(BlendFunc::additive());
            s->setPosition(float(noise(i, 2, 9) % 960), float(noise(i, 3, 9) % 640));
            s->setRotation(float(noise(i, 4, 9) % 3600) / 10.0f);
            s->setScale(0.4f + float(noise(i, 5, 9) % 300) / 100.0f, 0.4f + float(noise(i, 6, 9) % 300) / 100.0f);
            if (i % 7 == 0) s->setScaleX(-s->getScaleX());
            layer->addChild(s);
        }
        // Big opaque boards on top hide many quads whole.
        for (uint32_t i = 0; i < 6; ++i) {
            Sprite* s = Sprite::create("board.png");
            s->setPosition(float(80 + 160 * i), float(120 + 80 * (i % 3)));
            s->setRotation(float(17 * i));
            s->setScale(5.5f, 4.5f);
            layer->addChild(s);
        }
        auto* scene = Scene::create();
        scene->addChild(layer);
        Director::getInstance()->runWithScene(scene);
    }
    bool ok = false;
};

TEST_F(FragmentsTest, MeshesAndOpaqueInteriorsDrawTheSamePixelsAsPlainQuads) {
    BusyFrame busy(assets);
    ASSERT_TRUE(busy.ok) << "tools/meshes.py did not make a mesh file";
    busy.build();
    ASSERT_TRUE(TextureCache::get().addImage("board.png")->mesh()->opaque);  // drawn unblended where it can
    // Meshes draw large quads by the pixel's place, with their outlines or (outlines off) without:
    // each family gives one frame whichever other steps are on.
    struct Mode {
        const char* name;
        bool meshes, outlines, depth, cull, unblended = true, untinted = true;
    };
    const Mode modes[] = {{"plain", false, false, false, false, false, false},
                          {"opaque unblended", false, false, false, false, true, false},
                          {"white untinted", false, false, false, false, false, true},
                          {"opaque unblended and white untinted", false, false, false, false},
                          {"depth", false, false, true, false},          {"culling", false, false, false, true},
                          {"depth and culling", false, false, true, true}, {"meshed quads whole", true, false, false, false},
                          {"outlines", true, true, false, false},        {"outlines and depth", true, true, true, false},
                          {"all", true, true, true, true}};
    std::vector<uint8_t> plain, meshedWhole;
    long shallowDraws = 0;  // the default steps without depth: the opaque pass must add to them
    for (const Mode& m : modes) {
        DeepPasses p;
        p.minOverdraw = 0;  // however deep the frame is
        p.meshes = m.meshes;
        p.outlines = m.outlines;
        p.opaqueDepth = m.depth;
        p.hiddenCulling = m.cull;
        deep->setPasses(p);
        RendererOptions o;
        o.opaqueUnblended = m.unblended;
        o.untintedWhite = m.untinted;
        deep->setOptions(o);
        deep->resetDrawCalls();
        deep->resetCulledQuads();
        testing_support::frames(1);
        gl->finish();
        auto px = gl->readPixels();
        if (!m.meshes && !m.depth && !m.cull && m.unblended && m.untinted) shallowDraws = renderer->drawCalls();
        if (plain.empty()) {
            plain = px;
            continue;
        }
        if (m.meshes && meshedWhole.empty()) {
            meshedWhole = px;
            continue;
        }
        const auto& want = m.meshes ? meshedWhole : plain;
        long differ = 0, first = -1;
        for (size_t i = 0; i < px.size(); i += 4)
            if (std::memcmp(&px[i], &want[i], 4) != 0) {
                if (first < 0) first = long(i / 4);
                ++differ;
            }
        EXPECT_EQ(differ, 0) << m.name << ": first at x " << first % 960 << ", row " << first / 960 << " from the top";
        if (m.depth && !m.cull) {
            EXPECT_GT(renderer->drawCalls(), shallowDraws) << m.name << ": no opaque pass was drawn";
        }
        if (m.cull) {
            EXPECT_GT(deep->culledQuads(), 5) << m.name << ": too few hidden quads to tell";
        }
    }
    // The frame is busy: most of it is covered.
    long black = 0;
    for (size_t i = 0; i < plain.size(); i += 4) black += plain[i] == 0 && plain[i + 1] == 0 && plain[i + 2] == 0;
    EXPECT_LT(black, long(plain.size() / 4 / 5));
}

TEST_F(FragmentsTest, RenderTexturesAndMaskedChannelsDrawWithoutDepth) {
    // A render texture has no depth buffer: its drawing must come out as plain quads do.
    BusyFrame busy(assets);
    ASSERT_TRUE(busy.ok);
    std::vector<uint8_t> results[2];
    for (int k = 0; k < 2; ++k) {
        DeepPasses p;
        p.opaqueDepth = p.hiddenCulling = k == 1;
        p.minOverdraw = 0;
        deep->setPasses(p);
        RenderTexture* rt = RenderTexture::create(300, 200);
        rt->retain();
        Sprite* a = Sprite::create("board.png");
        Sprite* b = Sprite::create("disc.png");
        a->setPosition(120, 90);
        a->setScale(4);
        a->setRotation(20);
        b->setPosition(150, 100);
        b->setScale(3);
        rt->beginWithClear(0, 0, 0, 0);
        rt->drawNode(a);
        renderer->setColorMask(false, false, false, true);
        rt->drawNode(b);
        renderer->setColorMask(true, true, true, true);
        rt->drawNode(b);
        rt->end();
        results[k] = rt->readPixels();
        rt->release();
    }
    EXPECT_TRUE(results[0] == results[1]);
}

TEST_F(FragmentsTest, AMissingOrBrokenMeshFileIsLoggedAndPicturesDrawAsQuads) {
    const struct {
        const char* name;
        const char* content;  // null: no file
        const char* why;
    } cases[] = {
        {"missing", nullptr, "no mesh file 'meshes.txt'"},
        {"two fields", "p.png\t0 0 1 0 1 1\n", "line 1: not three tab-separated fields"},
        {"odd coordinates", "# header\np.png\t0 0 1 0 1\t-\n", "line 2: an odd number of coordinates"},
        {"out of the picture", "p.png\t0 0 1.5 0 1 1\t-\n", "not a number from 0 to 1"},
        {"not a number", "p.png\t0 0 x 0 1 1\t-\n", "not a number from 0 to 1"},
        {"two points", "p.png\t0 0 1 1\t-\n", "a polygon of 2 points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextureCache::get().removeAllTextures();
        std::string dir = assets + "/" + c.name;
        std::filesystem::create_directories(dir);
        FileUtils::get().setAssetRoot(dir);
        writePicture(std::string(c.name) + "/p.png", 8, 8, 0xff0000ff);
        if (c.content) writeFile(std::string(c.name) + "/meshes.txt", c.content);
        logged.clear();
        Texture2D* t = TextureCache::get().addImage("p.png");
        EXPECT_EQ(t->mesh(), nullptr);
        EXPECT_FALSE(t->isPlaceholder());
        bool found = false;
        for (auto& line : logged) found |= line.find(c.why) != std::string::npos && line.find("meshes.txt") != std::string::npos;
        EXPECT_TRUE(found) << (logged.empty() ? "nothing logged" : logged[0]);
    }
    // A good file attaches its mesh by the picture's path.
    TextureCache::get().removeAllTextures();
    std::string dir = assets + "/good";
    std::filesystem::create_directories(dir);
    FileUtils::get().setAssetRoot(dir);
    writePicture("good/p.png", 8, 8, 0xff0000ff);
    writeFile("good/meshes.txt", "p.png\t0.5 0 1 0.5 0.5 1 0 0.5\t0.25 0.25 0.25 0.75 0.75 0.75 0.75 0.25\n");
    const SpriteMesh* m = TextureCache::get().addImage("p.png")->mesh();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->outline.size(), 4u);
    EXPECT_EQ(m->interior.size(), 4u);
}

}  // namespace
