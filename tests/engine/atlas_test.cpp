/*
 * Writes small generated PNGs and tab-separated manifests into the test's assets folder and checks
 * that the texture cache serves pictures from shared atlas pages just as it would from their own
 * files. A test begins a scene by name, asks the cache for pictures, and looks at the page each
 * one got, the page and byte counts, and the lines in logged. Files are normally in place before
 * beginScene, since that call settles which pages a scene uses. The cache is one shared object
 * reached through get(), so tests that run several rounds empty it between them. Pictures that
 * cannot come from a page must still load on their own.
 */
#include <filesystem>
#include <fstream>
#include <thread>
#include <chrono>

#include <stb_image_write.h>

#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

// Four bytes a pixel (red, green, blue, alpha), rows packed without padding: pixel (x, y) starts
// at (y * w + x) * 4, so (3, 2) of a 10 wide picture is at byte 92.
struct Picture {
    int w, h;
    std::vector<uint8_t> px;
};

// Every pixel different, so a sample taken from the wrong place or a neighbour shows.
Picture pattern(int w, int h, int seed) {
    Picture p{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* q = &p.px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Red steps by 23 a column and green by 29 a row. At the sizes used here neither
            // wraps: for the 10x6 picture of seed 1, red runs from 47 - 7 = 40 to 247 and green
            // from 7 to 152, so each pair names one pixel.
            q[0] = uint8_t(seed * 40 + x * 23);
            q[1] = uint8_t(y * 29 + seed * 7);
            q[2] = uint8_t((x * y * 13) ^ seed);
            // A half transparent top row and left column make the alpha uneven too, so a mirrored
            // or shifted copy also blends differently.
            q[3] = uint8_t(x == 0 || y == 0 ? 128 : 255);
        }
    return p;
}

class AtlasTest : public EngineTest {
protected:
    // Writes p under the assets folder, making the folders above it first. The last argument is
    // the length of a row in bytes, w * 4, as the rows have no padding.
    void save(const std::string& rel, const Picture& p) {
        auto path = std::filesystem::path(assets) / rel;
        std::filesystem::create_directories(path.parent_path());
        stbi_write_png(path.c_str(), p.w, p.h, 4, p.px.data(), p.w * 4);
    }
    // A page with the pictures side by side at (x, 1), their edge pixels repeated one pixel out, and
    // a white patch at (1, 12)-(3, 14) on a page high enough.
    Picture page(const std::vector<std::pair<const Picture*, int>>& at, int w, int h) {
        // What no picture covers stays transparent black, so a sample that strays past the
        // repeated edge pixels visibly changes the result.
        Picture pg{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0)};
        // Fills rows 11 to 14 and columns 0 to 3: the 2x2 patch and one white pixel all round it,
        // so filtering at its rim stays white. A page 8 high gets none, as the loop starts beyond
        // its end.
        for (int y = 11; y < std::min(h, 15); ++y)
            for (int x = 0; x < 4; ++x) std::fill_n(&pg.px[(size_t(y) * size_t(w) + size_t(x)) * 4], 4, uint8_t(255));
        // A picture w wide at x0 takes columns x0 - 1 to x0 + w and rows 0 to h + 1 with its
        // border, and the caller must leave that room: nothing is checked here. With a at 1 and b
        // at 13 the columns are 0 to 11 and 12 to 20, and b's border ends on row 10, just above
        // the white.
        for (auto [pic, x0] : at)
            for (int y = -1; y <= pic->h; ++y)
                for (int x = -1; x <= pic->w; ++x) {
                    // Clamping the source repeats the edge: for a picture 10 wide, x = -1 reads
                    // column 0 and x = 10 reads column 9.
                    int sx = std::clamp(x, 0, pic->w - 1), sy = std::clamp(y, 0, pic->h - 1);
                    const uint8_t* s = &pic->px[(size_t(sy) * size_t(pic->w) + size_t(sx)) * 4];
                    std::copy(s, s + 4, &pg.px[(size_t(y + 1) * size_t(w) + size_t(x + x0)) * 4]);
                }
        return pg;
    }
    // Builds the same four sprites on each call, draws one frame and returns its pixels, leaving
    // the draw calls in calls and three content sizes in sizes. It ends by throwing everything
    // away, so the next call loads from whatever files are there by then and the two results can
    // be compared.
    std::vector<uint8_t> drawScene() {
        // The scene is named before any sprite is made, because the cache picks the page for a
        // picture when the picture is asked for.
        TextureCache::get().beginScene("S");
        Layer* l = runLayer(Layer::create());
        Sprite* a = Sprite::create("pics/a.png");
        a->setPosition(200, 200);
        a->setScale(7.3f);
        a->setRotation(17);
        l->addChild(a);
        Sprite* b = Sprite::create("pics/b.png");
        b->setPosition(600, 300);
        b->setScale(9.1f, 6.4f);
        b->setFlippedX(true);
        l->addChild(b);
        Sprite* part = Sprite::create("pics/b.png");
        // The cut takes columns 2 to 5 of 7 and rows 3 to 7 of 9, leaving picture pixels on all
        // sides, so filtering at its edges reads the same neighbours from the page as from the
        // single file.
        part->setTextureRect(Rect(2, 3, 4, 5));  // in the picture's own pixels
        part->setPosition(400, 500);
        part->setScale(11);
        l->addChild(part);
        // Pictureless drawing: from the page's white patch when there is one.
        Sprite* plain = Sprite::create();
        plain->setTextureRect(Rect(0, 0, 30, 20));
        plain->setColor({40, 200, 90});
        plain->setPosition(800, 100);
        l->addChild(plain);
        // Read while the sprites still exist; the reset below lets them go.
        sizes = {a->getContentSize(), b->getContentSize(), part->getContentSize()};
        // Cleared right before the one frame, so the count is that frame's alone.
        renderer->resetDrawCalls();
        frames(1);
        calls = renderer->drawCalls();
        auto px = gl->readPixels();
        // The order matters: the director lets go of the scene, the pool releases what was waiting
        // in it, and then the cache is emptied. A texture left over from here would hide in the
        // second round whether the page is really used.
        Director::getInstance()->reset();
        ReleasePool::get().drain();
        TextureCache::get().removeAllTextures();
        return px;
    }
    // Different sizes and seeds, so one picture taken for the other shows in its size as well as
    // its colours.
    Picture a = pattern(10, 6, 1), b = pattern(7, 9, 2);
    std::vector<Size> sizes;
    long calls = 0;
};

// One line of the manifest.
std::string row(const char* scene, const char* pic, const char* page, int x, int y, int w, int h) {
    return std::string(scene) + "\t" + pic + "\t" + page + "\t" + std::to_string(x) + "\t" + std::to_string(y) +
           "\t" + std::to_string(w) + "\t" + std::to_string(h) + "\n";
}

// Draws the scene once from single files and once from a page holding both pictures and a white
// patch, then compares draw calls, sprite sizes and every byte of the frame.
TEST_F(AtlasTest, PicturesOnAPageDrawAsOnTheirOwnInOneCall) {
    save("pics/a.png", a);
    save("pics/b.png", b);
    auto alone = drawScene();
    auto aloneSizes = sizes;
    EXPECT_EQ(calls, 3);  // a, both of b, the white rectangle

    save("atlas/p0.png", page({{&a, 1}, {&b, 13}}, 32, 16));
    // The first line, starting with #, has to pass as a heading: the last check of this test wants
    // nothing logged.
    writeFile("atlas/manifest.tsv", "# scene\tpicture\tpage\tx\ty\tw\th\n" + row("S", "pics/a.png", "atlas/p0.png", 1, 1, 10, 6) +
                                        row("S", "pics/b.png", "atlas/p0.png", 13, 1, 7, 9) +
                                        row("S", "<white>", "atlas/p0.png", 1, 12, 2, 2));
    // The single pictures are gone: whatever is drawn now comes from the page.
    std::filesystem::remove(std::filesystem::path(assets) / "pics/a.png");
    std::filesystem::remove(std::filesystem::path(assets) / "pics/b.png");
    auto packed = drawScene();
    // The pictures and the coloured rectangle, from the same page, in one call: white quads beside a
    // coloured one draw with the colour, not in a batch of their own.
    EXPECT_EQ(calls, 1);
    // A sprite keeps the size of its picture, not that of the 32x16 page it is drawn from.
    for (size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(sizes[i], aloneSizes[i]) << i;
    EXPECT_EQ(sizes[2].width, 4);
    // Stops the test on a mismatch, as the loop below uses alone's length to index packed.
    ASSERT_EQ(alone.size(), packed.size());
    // Rotated, scaled, mirrored and cut: nothing from a neighbour on the page, at most filtering's rounding.
    int worst = 0;
    for (size_t i = 0; i < alone.size(); ++i) worst = std::max(worst, std::abs(int(alone[i]) - int(packed[i])));
    EXPECT_LE(worst, 2);
    // The front() in the message is only evaluated when the check fails, that is when logged has a
    // line.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

// Keeps each callback as one line of text, in the order they came, so a whole run can be compared
// with a list of strings at once.
struct Recorded : DrawRecorder {
    std::vector<std::string> lines;
    void pictureDrawn(const std::string& scene, const std::string& picture, long before) override {
        lines.push_back(scene + " " + picture + " " + std::to_string(before));
    }
    void frameDrawn(const std::string& scene, long calls) override {
        lines.push_back(scene + " calls " + std::to_string(calls));
    }
};

// Calls drawSource by hand, in the order a frame might, with no renderer in between. The white
// texture is asked for before and after its page is decoded, to see it move from its own texture
// to the page's patch.
TEST_F(AtlasTest, TheCacheTellsTheRendererWhatEachQuadIsDrawnFromAndTheRecorderWhatWasDrawn) {
    save("pics/c.png", a);
    save("atlas/p0.png", page({{&a, 1}}, 32, 16));
    writeFile("atlas/manifest.tsv", row("S", "pics/a.png", "atlas/p0.png", 1, 1, 10, 6) +
                                        row("S", "<white>", "atlas/p0.png", 1, 12, 2, 2));
    TextureCache& c = TextureCache::get();
    Recorded rec;
    c.setDrawRecorder(&rec);
    c.beginScene("S");
    c.setDrawingScene("S");
    Texture2D* white = c.white();
    DrawSource w = c.drawSource(white);  // the page is not decoded yet: the white texture itself
    EXPECT_EQ(w.texture, white);
    EXPECT_TRUE(w.white);
    Texture2D* onPage = c.addImage("pics/a.png");
    DrawSource s = c.drawSource(onPage);  // waits for its page
    ASSERT_NE(onPage->page(), nullptr);
    EXPECT_EQ(s.texture, onPage->page());
    EXPECT_TRUE(s.texture->isDecoded());
    // A picture's own coordinate u becomes au * u + bu on the page. For a at (1, 1), 10 wide on a
    // page 32 wide, 0 to 1 becomes 1/32 to 11/32; in height, 6 of 16 gives 1/16 to 7/16.
    EXPECT_FLOAT_EQ(s.au, 10.0f / 32);
    EXPECT_FLOAT_EQ(s.bu, 1.0f / 32);
    EXPECT_FLOAT_EQ(s.av, 6.0f / 16);
    EXPECT_FLOAT_EQ(s.bv, 1.0f / 16);
    EXPECT_FALSE(s.white);
    w = c.drawSource(white);  // now from the page's white patch
    EXPECT_EQ(w.texture, onPage->page());
    EXPECT_TRUE(w.white);
    // A scale of zero sends every coordinate to one point, the middle of the patch: (1 + 1, 12 +
    // 1) = (2, 13), hence 2/32 and 13/16. Whatever the quad's corners ask for, they read white.
    EXPECT_EQ(w.au, 0);
    EXPECT_EQ(w.av, 0);
    EXPECT_FLOAT_EQ(w.bu, 2.0f / 32);
    EXPECT_FLOAT_EQ(w.bv, 13.0f / 16);
    Texture2D* alone = c.addImage("pics/c.png");
    s = c.drawSource(alone);
    EXPECT_EQ(s.texture, alone);
    EXPECT_TRUE(alone->isDecoded());
    // A picture with no page keeps its coordinates: scale 1, offset 0.
    EXPECT_EQ(s.au, 1);
    EXPECT_EQ(s.bu, 0);
    c.noteFrame(2);
    // The recorder is a local of this test, so the shared cache must let go of its address before
    // the test ends.
    c.setDrawRecorder(nullptr);
    // The white texture is no picture: only the two pictures, each with the quads before it.
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"S pics/a.png 1", "S pics/c.png 3", "S calls 2"}));
}

// Two scenes list b on different pages. The test holds the first scene's pictures while the second
// is begun, as during a change of scene, and then lets them go.
TEST_F(AtlasTest, TheSceneBeingMadeGetsItsOwnPagesCopyAndALeavingSceneKeepsToItsOwn) {
    save("atlas/p0.png", page({{&a, 1}, {&b, 13}}, 32, 16));
    save("atlas/q0.png", page({{&b, 1}}, 12, 16));
    writeFile("atlas/manifest.tsv", row("First", "pics/a.png", "atlas/p0.png", 1, 1, 10, 6) +
                                        row("First", "pics/b.png", "atlas/p0.png", 13, 1, 7, 9) +
                                        row("Second", "pics/b.png", "atlas/q0.png", 1, 1, 7, 9));
    TextureCache& c = TextureCache::get();
    c.beginScene("First");
    // These references stand in for the first scene's sprites and keep its pictures alive through
    // the second beginScene.
    RefPtr<Texture2D> ta(c.addImage("pics/a.png")), tb(c.addImage("pics/b.png"));
    EXPECT_EQ(ta->getPath(), "pics/a.png");
    EXPECT_EQ(tb->getPixelsHigh(), 9);
    ASSERT_NE(ta->page(), nullptr);
    EXPECT_EQ(ta->page(), tb->page());
    EXPECT_EQ(c.pageCount(), 1u);
    c.beginScene("Second");
    Texture2D* second = c.addImage("pics/b.png");
    ASSERT_NE(second->page(), nullptr);
    EXPECT_EQ(second->page()->getPath(), "atlas/q0.png");
    EXPECT_EQ(c.addImage("pics/b.png", "First")->page(), ta->page());  // the leaving scene's own copy
    // Without a scene name the key finds the copy of the scene begun last.
    EXPECT_EQ(c.getTextureForKey("pics/b.png"), second);
    // The first scene goes: its page goes with its last picture.
    ta = nullptr;
    // Both pictures have to go: either of them alone would still hold the page they share.
    tb = nullptr;
    ReleasePool::get().drain();
    c.removeUnusedPictures();
    // Until this returns, the page's pixels may not be there yet, and the cpuBytes check below
    // counts them.
    c.finishDecoding();  // the second page's pixels, decoded behind the scenes
    EXPECT_EQ(c.pageCount(), 1u);
    EXPECT_EQ(c.getTextureForKey("pics/a.png"), nullptr);
    // Nothing was drawn in this test, so no page has been sent to the graphics card and only the
    // white texture counts.
    EXPECT_EQ(c.gpuBytes(), c.white()->gpuBytes());
    EXPECT_EQ(c.cpuBytes(), c.white()->cpuBytes() + size_t(12 * 16 * 4));  // the second page; regions hold none
}

// Loads scene T in three ways: with its scene, decoded ahead during scene S, and decoded before
// any scene. Each way must give the same pictures and, line for line, the same log.
TEST_F(AtlasTest, TheNextOrFirstScenesPagesDecodeAheadQuietlyAndTheSceneTakesThemAsIfLoadedThen) {
    save("pics/b.png", b);
    save("atlas/s0.png", page({{&a, 1}}, 12, 8));
    save("atlas/t0.png", page({{&b, 1}}, 12, 16));
    writeFile("atlas/t1.png", "\x89PNG\r\n\x1a\nnot really");
    // Its header is fine, its data is not: found broken only when decoded ahead.
    save("atlas/t2.png", page({{&b, 1}}, 12, 16));
    {
        auto path = std::filesystem::path(assets) / "atlas/t2.png";
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), {});
        size_t at = bytes.find("IDAT");
        ASSERT_NE(at, std::string::npos);
        // Overwrites the first data bytes after the four letters of the chunk's name. The length
        // written is capped so that it ends inside the file, which keeps its size while the
        // compressed data becomes unreadable.
        f.seekp(std::streamoff(at + 4));
        f << std::string(std::min<size_t>(16, bytes.size() - at - 8), '\xff');
    }
    writeFile("atlas/manifest.tsv", row("S", "pics/a.png", "atlas/s0.png", 1, 1, 10, 6) +
                                        row("T", "pics/b.png", "atlas/t0.png", 1, 1, 7, 9) +
                                        row("T", "pics/c.png", "atlas/gone.png", 1, 1, 7, 9) +
                                        row("T", "pics/d.png", "atlas/t1.png", 1, 1, 7, 9) +
                                        row("T", "pics/e.png", "atlas/t2.png", 1, 1, 7, 9));
    TextureCache& c = TextureCache::get();
    std::vector<std::string> logs[3];
    // The values double as indexes into logs.
    enum { kWithItsScene, kAhead, kFirst };
    for (int mode : {kWithItsScene, kAhead, kFirst}) {
        SCOPED_TRACE(mode == kAhead ? "decoded ahead" : mode == kFirst ? "decoded as the first scene" : "loaded with its scene");
        // The round for the first scene must start with no scene begun at all.
        if (mode != kFirst) c.beginScene("S");
        logged.clear();
        if (mode == kFirst) {
            // Before any scene, every page read at once.
            c.decodeFirstScene("T");
            // Of T's four pages two count: t0 and t2 have readable headers, while gone.png is
            // missing and t1.png has no header after its signature.
            EXPECT_EQ(c.aheadCount(), 2u);
            EXPECT_TRUE(logged.empty());
            // Taken as read then, not read again with the scene.
            std::filesystem::remove(std::filesystem::path(assets) / "atlas/t0.png");
        }
        if (mode == kAhead) {
            c.decodeAhead("T");
            EXPECT_EQ(c.aheadCount(), 0u);  // read a page a frame
            // T lists four pages and each call reads one, so four calls go through them all.
            for (int i = 0; i < 4; ++i) c.advanceAhead(0);
            EXPECT_EQ(c.aheadCount(), 2u);  // the pages that cannot be used are left to their scene
            EXPECT_TRUE(logged.empty());
            c.pumpDecoding();
            for (int i = 0; i < 200; ++i) {
                c.advanceAhead(1 << 20);  // decoded by now, or not: either way the same below
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_TRUE(logged.empty());
            c.decodeAhead("T");  // asked again: kept
            EXPECT_EQ(c.aheadCount(), 2u);
        }
        c.beginScene("T");
        // The scene has taken over the pages decoded ahead, so none are left waiting.
        EXPECT_EQ(c.aheadCount(), 0u);
        Texture2D* t = c.addImage("pics/b.png");
        ASSERT_NE(t->page(), nullptr);
        EXPECT_EQ(t->page()->getPath(), "atlas/t0.png");
        // The damage in t2 only shows once its data is decoded, so the placeholder and log checks
        // wait for that.
        c.finishDecoding();
        EXPECT_TRUE(t->isDecoded());
        EXPECT_FALSE(t->page()->isPlaceholder());
        // The page was accepted on its good header, so e stays on it and the page itself turns
        // into a placeholder.
        EXPECT_TRUE(c.addImage("pics/e.png")->page()->isPlaceholder());
        logs[mode] = logged;
        ReleasePool::get().drain();
        c.removeAllTextures();
        // Puts back the page removed above, which the last part of the test needs.
        if (mode == kFirst) save("atlas/t0.png", page({{&b, 1}}, 12, 16));
    }
    EXPECT_EQ(logs[kAhead], logs[kWithItsScene]);
    EXPECT_EQ(logs[kFirst], logs[kWithItsScene]);
    // Another scene made instead drops the pages decoded ahead.
    c.beginScene("S");
    c.decodeAhead("T");
    for (int i = 0; i < 4; ++i) c.advanceAhead(0);
    EXPECT_EQ(c.aheadCount(), 2u);
    // The manifest has no line for U, so neither of T's two waiting pages is of use to it.
    c.beginScene("U");
    EXPECT_EQ(c.aheadCount(), 0u);
}

// Four ways to lose a page: a missing file, a broken one, a manifest line with a letter for x and
// a column too few, and a region past the page's edge, where d starts at 5 and is 10 wide on a
// page only 12 wide. Each is logged and the single file is used.
TEST_F(AtlasTest, AMissingOrBrokenPageOrManifestLineFallsBackToTheSinglePicture) {
    save("pics/a.png", a);
    save("pics/b.png", b);
    save("pics/c.png", a);
    save("pics/d.png", a);
    save("atlas/small.png", page({{&a, 1}}, 12, 8));
    writeFile("atlas/broken.png", "\x89PNG\r\n\x1a\nnot really");
    writeFile("atlas/manifest.tsv", row("S", "pics/a.png", "atlas/gone.png", 1, 1, 10, 6) +
                                        row("S", "pics/b.png", "atlas/broken.png", 13, 1, 7, 9) +
                                        "S\tpics/c.png\tatlas/p0.png\tx\t1\t10\n" +
                                        row("S", "pics/d.png", "atlas/small.png", 5, 1, 10, 6));
    TextureCache::get().beginScene("S");
    for (const char* p : {"pics/a.png", "pics/b.png", "pics/c.png", "pics/d.png"}) {
        Texture2D* t = TextureCache::get().addImage(p);
        EXPECT_EQ(t->page(), nullptr) << p;
        EXPECT_FALSE(t->isPlaceholder()) << p;
    }
    // The height of b's own file shows that the real picture was loaded.
    EXPECT_EQ(TextureCache::get().getTextureForKey("pics/b.png")->getPixelsHigh(), 9);
    auto saw = [&](const std::string& text) {
        for (auto& l : logged)
            if (l.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(saw("atlas page 'atlas/gone.png' cannot be used"));
    EXPECT_TRUE(saw("atlas page 'atlas/broken.png' cannot be used"));
    EXPECT_TRUE(saw("line 3 is broken"));
    EXPECT_TRUE(saw("'pics/d.png' lies outside its atlas page 'atlas/small.png'"));
}

// The single file of a is never written, so a placeholder in the first scene and a page in the
// second are the only outcomes that pass.
TEST_F(AtlasTest, APageWhoseFileArrivesLateServesTheNextScene) {
    // As in the browser: the manifest is in, the page is still on its way when the scene is made.
    writeFile("atlas/manifest.tsv", row("S", "pics/a.png", "atlas/p0.png", 1, 1, 10, 6) +
                                        row("T", "pics/a.png", "atlas/p0.png", 1, 1, 10, 6));
    TextureCache& c = TextureCache::get();
    c.beginScene("S");
    Texture2D* early = c.addImage("pics/a.png");
    EXPECT_TRUE(early->isPlaceholder());
    save("atlas/p0.png", page({{&a, 1}}, 32, 16));
    // Tells the cache that the path it found missing has a file now; the next scene begun then
    // gets the page.
    c.fileArrived("atlas/p0.png");
    c.beginScene("T");
    Texture2D* later = c.addImage("pics/a.png");
    ASSERT_NE(later->page(), nullptr);
    EXPECT_EQ(later->page()->getPath(), "atlas/p0.png");
    EXPECT_EQ(later->getPixelsWide(), 10);
    c.finishDecoding();
    EXPECT_FALSE(later->page()->isPlaceholder());
}

TEST_F(AtlasTest, AManifestOfNothingButNoiseLeavesEveryPictureOnItsOwn) {
    save("pics/a.png", a);
    // The length is given because the text holds zero bytes: a plain literal would end at the
    // first of them. Seventeen bytes reach to the end of the picture's name.
    writeFile(TextureCache::kAtlasManifest, std::string("\x89PNG\0\0\tpics/a.png\t\xff\n", 17));
    TextureCache::get().beginScene("S");
    Texture2D* t = TextureCache::get().addImage("pics/a.png");
    EXPECT_EQ(t->page(), nullptr);
    EXPECT_EQ(t->getPixelsWide(), 10);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find("atlas manifest 'atlas/manifest.tsv' line 1 is broken"), std::string::npos);
}

bool anyLogHas(const std::vector<std::string>& logged, const std::string& text) {
    for (auto& l : logged)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Counts lines, so a text that occurs twice in one line counts once.
long logsWith(const std::vector<std::string>& logged, const std::string& text) {
    return std::count_if(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Names one file in several hundred ways and expects a single page under its plain path, with
// nothing logged.
TEST_F(AtlasTest, ManySpellingsOfOnePageAreOnePage) {
    save("atlas/p0.png", page({{&a, 1}, {&b, 13}}, 32, 16));
    std::string manifest = row("S", "pics/a.png", "./atlas/p0.png", 1, 1, 10, 6) +
                           row("S", "pics/b.png", "atlas//p0.png", 13, 1, 7, 9);
    std::string spelling = "atlas/p0.png";
    for (int i = 0; i < 300; ++i) {
        // Each round puts one more ./ in front, so the last spelling is 300 * 2 + 12 = 612
        // characters long.
        spelling = "./" + spelling;
        manifest += row("S", ("pics/x" + std::to_string(i) + ".png").c_str(), spelling.c_str(), 1, 1, 10, 6);
    }
    writeFile("atlas/manifest.tsv", manifest + row("S", "<white>", "atlas/./p0.png", 1, 12, 2, 2));
    TextureCache::get().beginScene("S");
    EXPECT_EQ(TextureCache::get().pageCount(), 1u);
    Texture2D* ta = TextureCache::get().addImage("pics/a.png");
    Texture2D* tb = TextureCache::get().addImage("pics/b.png");
    ASSERT_NE(ta->page(), nullptr);
    EXPECT_EQ(ta->page(), tb->page());
    EXPECT_EQ(ta->page()->getPath(), "atlas/p0.png");
    EXPECT_TRUE(logged.empty()) << logged.front();
}

// Goes over each limit in turn, first the number of pages and then their bytes, both when decoding
// ahead and when the scene begins.
TEST_F(AtlasTest, AScenesPagesBeyondItsShareAreLoggedAndTheirPicturesLoadOnTheirOwn) {
    // More pages than a scene may ask for: the first ones serve their pictures, the rest load alone.
    std::string manifest;
    for (int i = 0; i < Atlas::kMaxScenePages + 3; ++i) {
        std::string n = std::to_string(i);
        save("atlas/many" + n + ".png", page({{&a, 1}}, 12, 8));
        save("pics/many" + n + ".png", a);
        manifest += row("Many", ("pics/many" + n + ".png").c_str(), ("atlas/many" + n + ".png").c_str(), 1, 1, 10, 6);
    }
    // Pages of more pixels together than a scene's share (made small here): those that fit serve.
    const size_t pageBytes = 12 * 8 * 4;
    const int big = 5;
    for (int i = 0; i < big; ++i) {
        std::string n = std::to_string(i);
        save("atlas/big" + n + ".png", page({{&a, 1}}, 12, 8));
        save("pics/big" + n + ".png", a);
        manifest += row("Big", ("pics/big" + n + ".png").c_str(), ("atlas/big" + n + ".png").c_str(), 1, 1, 10, 6);
    }
    writeFile("atlas/manifest.tsv", manifest);
    TextureCache& c = TextureCache::get();
    // Decoding ahead, too, takes no more than the scene will use.
    // Pages ahead are read a file a frame: enough frames for all that were listed.
    auto readAll = [&c] {
        // Four times the limit covers the three pages listed beyond it, so a count that stays at
        // the limit was not cut short by too few frames.
        for (int i = 0; i < 4 * Atlas::kMaxScenePages; ++i) c.advanceAhead(0);
    };
    c.decodeAhead("Many");
    readAll();
    EXPECT_EQ(c.aheadCount(), size_t(Atlas::kMaxScenePages));
    c.beginScene("Many");
    EXPECT_EQ(c.pageCount(), size_t(Atlas::kMaxScenePages));
    EXPECT_TRUE(anyLogHas(logged, "scene 'Many' asks for " + std::to_string(Atlas::kMaxScenePages + 3) + " atlas pages"));
    EXPECT_NE(c.addImage("pics/many0.png")->page(), nullptr);
    Texture2D* last = c.addImage("pics/many" + std::to_string(Atlas::kMaxScenePages + 2) + ".png");
    EXPECT_EQ(last->page(), nullptr);
    EXPECT_FALSE(last->isPlaceholder());

    logged.clear();
    // Room for two and a half pages: a page takes 12 * 8 * 4 = 384 bytes, so two make 768 of the
    // 960 allowed and a third would make 1152.
    c.setScenePageLimits(Atlas::kMaxScenePages, 2 * pageBytes + pageBytes / 2);
    c.decodeAhead("Big");
    readAll();
    EXPECT_EQ(c.aheadCount(), 2u);
    c.beginScene("Big");
    size_t held = 0;
    for (int i = 0; i < big; ++i) {
        Texture2D* t = c.addImage("pics/big" + std::to_string(i) + ".png");
        EXPECT_FALSE(t->isPlaceholder()) << i;
        // Each picture here has a page to itself, so no page is added twice.
        if (t->page()) held += size_t(t->page()->getPixelsWide()) * size_t(t->page()->getPixelsHigh()) * 4;
    }
    EXPECT_EQ(held, 2 * pageBytes);
    EXPECT_TRUE(anyLogHas(logged, "more than its scene's atlas pages may take"));
    // The limits belong to the shared cache and not to this scene, so they are put back.
    c.setScenePageLimits(Atlas::kMaxScenePages, Atlas::kMaxSceneBytes);
}

// S has no line for b, but Other places it on the page S uses, from column 6 and 7 wide on a page
// 12 wide. That region must be refused as well, and b then comes from its own file.
TEST_F(AtlasTest, EveryRegionIsCheckedAgainstItsPageAlsoAnotherScenes) {
    save("pics/a.png", a);
    save("pics/b.png", b);
    save("atlas/p0.png", page({{&a, 1}}, 12, 8));
    // The other scene's copy of b on the shared page lies outside it.
    writeFile("atlas/manifest.tsv", row("S", "pics/a.png", "atlas/p0.png", 1, 1, 10, 6) +
                                        row("Other", "pics/b.png", "atlas/p0.png", 6, 1, 7, 9));
    TextureCache::get().beginScene("S");
    EXPECT_NE(TextureCache::get().addImage("pics/a.png")->page(), nullptr);
    Texture2D* tb = TextureCache::get().addImage("pics/b.png");
    EXPECT_EQ(tb->page(), nullptr);
    EXPECT_EQ(tb->getPixelsHigh(), 9);
    EXPECT_TRUE(anyLogHas(logged, "'pics/b.png' lies outside its atlas page 'atlas/p0.png'"));
}

TEST_F(AtlasTest, AManifestThatIsAFolderOrEmptyIsLogged) {
    save("pics/a.png", a);
    for (bool folder : {true, false}) {
        TextureCache::get().removeAllTextures();
        // In the second round a folder still stands where the manifest file is to be written, so
        // it is cleared away first.
        std::filesystem::remove_all(std::filesystem::path(assets) / "atlas");
        if (folder) std::filesystem::create_directories(std::filesystem::path(assets) / "atlas/manifest.tsv");
        else writeFile("atlas/manifest.tsv", "");
        // Without this the second round could pass on the first round's log line.
        logged.clear();
        TextureCache::get().beginScene("S");
        EXPECT_EQ(TextureCache::get().addImage("pics/a.png")->page(), nullptr);
        EXPECT_TRUE(anyLogHas(logged, "atlas manifest 'atlas/manifest.tsv'")) << folder;
    }
}

// Lists as many missing pages as a scene may have, so the limit on pages plays no part. Each
// picture still loads without a page, but the log names at most three of them, the first included.
TEST_F(AtlasTest, PagesThatCannotBeUsedAreLoggedAFewTimesAScene) {
    std::string manifest;
    for (int i = 0; i < Atlas::kMaxScenePages; ++i) {
        std::string n = std::to_string(i);
        save("pics/gone" + n + ".png", a);
        manifest += row("S", ("pics/gone" + n + ".png").c_str(), ("atlas/gone" + n + ".png").c_str(), 1, 1, 10, 6);
    }
    writeFile("atlas/manifest.tsv", manifest);
    TextureCache::get().beginScene("S");
    for (int i = 0; i < Atlas::kMaxScenePages; ++i)
        EXPECT_EQ(TextureCache::get().addImage("pics/gone" + std::to_string(i) + ".png")->page(), nullptr);
    EXPECT_LE(logsWith(logged, "cannot be used"), 3);
    EXPECT_TRUE(anyLogHas(logged, "atlas page 'atlas/gone0.png' cannot be used"));
}

}  // namespace
