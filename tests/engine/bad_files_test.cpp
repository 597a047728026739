// Asset files that are not what they should be: folders, empty files, pictures of another kind or
// absurd size, particle descriptions with wrong or absurd values. Each is logged with its path and
// the game goes on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "support.h"
#include "engine/Picture.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

using BadFiles = EngineTest;

// True when a single line holds all the parts. Parts spread over several lines do not count, which
// ties a reason to the path it was given for.
bool anyLogHas(const std::vector<std::string>& logged, std::initializer_list<const char*> parts) {
    for (auto& line : logged) {
        bool all = true;
        for (const char* p : parts) all &= line.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// Makes folders whose names end like files and asks for them directly, as a picture and as a
// particle description. The callers still get objects they can use: a sprite with a placeholder
// and a particle system that says it is broken.
TEST_F(BadFiles, AFolderWhereAFileIsExpectedIsLoggedLikeAMissingFile) {
    std::filesystem::create_directories(assets + "/pics/bg.png");
    std::filesystem::create_directories(assets + "/fx/burst.plist");
    EXPECT_FALSE(FileUtils::get().readAsset("pics/bg.png").has_value());
    EXPECT_TRUE(anyLogHas(logged, {"pics/bg.png", "folder"}));

    Sprite* s = Sprite::create("pics/bg.png");
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    ParticleSystem* p = ParticleSystem::create("fx/burst.plist");
    EXPECT_TRUE(p->isBroken());
    EXPECT_TRUE(anyLogHas(logged, {"fx/burst.plist", "missing"}));
}

// Reads a pipe on a second thread while this one watches whether anybody opens it. Opening a pipe
// for reading blocks until a writer comes, so a check made on this thread alone could hang the
// whole test run.
TEST_F(BadFiles, APipeWhereAFileIsExpectedIsRefusedWithoutWaitingOnIt) {
    std::filesystem::create_directories(assets + "/pics");
    std::string pipe = assets + "/pics/pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Atomic because the loop below reads it while the other thread runs. gotData needs no such
    // care: it is only read after join.
    std::atomic<bool> done{false};
    bool gotData = true;
    std::thread reader([&] {
        gotData = FileUtils::get().readAsset("pics/pipe.png").has_value();
        done = true;
    });
    // A writer can open the pipe only while a reader has it open: then the read would wait for
    // data forever. Opening and closing it lets that reader go on with an end of file.
    bool opened = false;
    // Waits at most 200 * 10 ms, about two seconds, and stops as soon as the reader is done.
    for (int i = 0; i < 200 && !done; ++i) {
        // With O_NONBLOCK, opening for writing fails at once when no reader has the pipe open. A
        // valid descriptor therefore proves that the reader opened it.
        int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            opened = true;
            ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After this the reader has finished, so gotData and the log can be looked at without a race.
    reader.join();
    EXPECT_FALSE(opened) << "the pipe was opened for reading";
    EXPECT_FALSE(gotData);
    EXPECT_TRUE(anyLogHas(logged, {"pics/pipe.png", "not a plain file"}));
    if (opened) return;  // a picture would wait on it now, with nobody to let it go
    Sprite* s = Sprite::create("pics/pipe.png");
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
}

// Every file is named .png, so the refusal has to come from the bytes. Each case must end in a
// placeholder and a log line with both the name and the reason.
TEST_F(BadFiles, PicturesThatCannotBeShownAreLoggedWithAReason) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // A PNM header announcing a picture of 17737 x 17486: a decoder that took it would spend seconds
    // and gigabytes on twenty bytes.
    std::string pnm = "P6\n17737 17486\n255\n";
    // Added as a character, since a zero inside the literal above would have ended the string
    // there.
    pnm += '\0';
    std::string bmp = "BM";
    bmp += std::string(60, '\x01');
    // A real 2x2 header, then a chunk that claims 1.2 GB the file does not hold: the decoder would
    // reserve the memory before finding the data missing.
    std::string claim = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x02\x08\x06\0\0\0\0\0\0\0", 33) +
                        std::string("\x49\x00\x00\x15IDAT", 8) + std::string(16, '\0');
    // The claim file is 33 + 8 + 16 = 57 bytes long. The truncated one stops right after the name
    // of its first chunk: its signature is right, so it is not turned away as another kind of file
    // and fails in decoding.
    for (const Case& c : {Case{"empty.png", "", "empty"}, Case{"pnm.png", pnm, "not a PNG"},
                          Case{"claim.png", claim, "runs past the end"},
                          Case{"bmp.png", bmp, "not a PNG"},
                          Case{"truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), "decode"}}) {
        writeFile(c.name, c.bytes);
        // Cleared for each case, so a reason logged for an earlier file cannot satisfy this one.
        logged.clear();
        Sprite* s = Sprite::create(c.name);
        EXPECT_TRUE(s->getTexture()->isPlaceholder()) << c.name;
        EXPECT_TRUE(anyLogHas(logged, {c.name, c.why})) << c.name << ": " << (logged.empty() ? "" : logged[0]);
        // Every refusal says why: nothing ends in an empty reason.
        for (auto& line : logged) {
            EXPECT_NE(line.back(), ' ') << line;
            EXPECT_NE(line.back(), ':') << line;
        }
    }
}

// The limit itself is still allowed and one pixel more is not. Both pictures are only a pixel or
// two high, which keeps them cheap to make while their width alone decides.
TEST_F(BadFiles, PicturesLargerThanTheLimitAreRefusedBeforeDecoding) {
    writePicture("wide.png", kMaxPictureSide + 1, 2, 0xff0000ff);
    writePicture("edge.png", kMaxPictureSide, 1, 0x00ff00ff);
    Sprite* wide = Sprite::create("wide.png");
    Sprite* edge = Sprite::create("edge.png");
    EXPECT_TRUE(wide->getTexture()->isPlaceholder());
    EXPECT_TRUE(anyLogHas(logged, {"wide.png", "too large"}));
    EXPECT_FALSE(edge->getTexture()->isPlaceholder());
    EXPECT_EQ(edge->getTexture()->getPixelsWide(), kMaxPictureSide);
}

// Wraps keys and values in the least a description needs, a plist with one dict.
std::string plist(const std::string& body) { return "<plist><dict>" + body + "</dict></plist>"; }

// A value that is no number makes the whole description fail, and the error names all the bad
// keys, not just the first. Number text must be a number to its end, so 1.5abc is not read as 1.5,
// and nan and inf are refused instead of clamped.
TEST_F(BadFiles, ParticleValuesOfTheWrongKindNameEveryBadKey) {
    struct Case {
        std::string body;
        std::vector<const char*> keys;
    };
    for (const Case& c :
         {Case{"<key>speed</key><real>1.5abc</real>", {"speed"}},
          Case{"<key>particleLifespan</key><date>2020-01-01T00:00:00Z</date>", {"particleLifespan"}},
          Case{"<key>angle</key><string>ten</string><key>speed</key><real>fast</real>"
               "<key>gravityx</key><dict><key>a</key><real>1</real></dict>",
               {"angle", "speed", "gravityx"}},
          Case{"<key>emitterType</key><real>nan</real><key>maxParticles</key><integer>inf</integer>",
               {"emitterType", "maxParticles"}}}) {
        EmitterDef d;
        std::string error;
        EXPECT_FALSE(ParticleSystem::parsePlist(plist(c.body), "", d, error)) << c.body;
        // Looked for with its quotes, so that a key is not found inside a longer word of the
        // message.
        for (const char* k : c.keys) EXPECT_NE(error.find(std::string("'") + k + "'"), std::string::npos) << error;
    }
}

// Unlike values of the wrong kind, real numbers out of range leave the description usable: each is
// brought into range and logged under its key with the file's path.
TEST_F(BadFiles, AbsurdParticleValuesAreClampedAndEveryClampIsLogged) {
    writeFile("fx/absurd.plist",
              plist("<key>emitterType</key><real>1e10</real>"
                    "<key>maxParticles</key><real>4e30</real>"
                    "<key>emissionRate</key><real>1e30</real>"
                    "<key>particleLifespan</key><real>1e6</real>"
                    "<key>particleLifespanVariance</key><real>-5</real>"
                    "<key>startParticleSize</key><real>-20</real>"
                    "<key>finishParticleSize</key><real>1e9</real>"
                    "<key>startColorRed</key><real>7</real>"
                    "<key>speed</key><real>-1e30</real>"
                    "<key>blendFuncSource</key><integer>-1</integer>"
                    "<key>blendFuncDestination</key><real>3e9</real>"));
    Layer* l = runLayer(Layer::create());
    ParticleSystem* p = ParticleSystem::create("fx/absurd.plist");
    // Stops here if the file was refused, as the checks below would then say nothing about
    // clamping.
    ASSERT_FALSE(p->isBroken());
    const EmitterDef& d = p->def();
    EXPECT_EQ(d.emitterType, 0);
    // 4e30 is far beyond what an int can hold, and converting it directly would be undefined, so
    // the exact limit here shows it was brought down first.
    EXPECT_EQ(d.maxParticles, kMaxParticles);
    EXPECT_LE(d.emissionRate, kMaxEmissionRate);
    EXPECT_LE(d.life, kMaxParticleLife);
    EXPECT_GE(d.lifeVar, 0);
    EXPECT_GE(d.startSize, 0);
    EXPECT_LE(d.endSize, kMaxParticleSize);
    EXPECT_LE(d.startColor.r, 1);
    EXPECT_GE(d.speed, -kMaxParticleMagnitude);
    // Neither blend value is usable, -1 being below the range and 3e9 above the largest int,
    // 2147483647, and the pair comes out as additive.
    EXPECT_EQ(d.blend, BlendFunc::additive());
    for (const char* k : {"emitterType", "maxParticles", "emissionRate", "particleLifespan", "particleLifespanVariance",
                          "startParticleSize", "finishParticleSize", "startColorRed", "speed", "blendFuncSource",
                          "blendFuncDestination"})
        EXPECT_TRUE(anyLogHas(logged, {"fx/absurd.plist", k})) << k;

    EmitterDef none;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(ParticleSystem::parsePlist(plist("<key>maxParticles</key><integer>-4</integer>"), "", none, error, &notes));
    // Too few particles become 1 and not 0, with exactly one note for the one value changed.
    EXPECT_EQ(none.maxParticles, 1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("maxParticles"), std::string::npos);

    l->addChild(p);
    p->resetSystem();
    // Runs the clamped system for 120 frames, so that its rate and count limits are also tried
    // while it emits.
    frames(120);
    EXPECT_LE(p->getParticleCount(), size_t(kMaxParticles));
}

// The counterpart of the clamping test: negative numbers that are allowed for their key stay as
// written and leave no note. A finish size and a duration of -1 are kept, while a start size of
// -20 above is raised to at least 0.
TEST_F(BadFiles, InRangeValuesAreKeptAsWritten) {
    EmitterDef d;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(ParticleSystem::parsePlist(plist("<key>maxParticles</key><integer>700</integer>"
                                                 "<key>finishParticleSize</key><real>-1</real>"
                                                 "<key>duration</key><real>-1</real>"
                                                 "<key>gravityy</key><real>-60</real>"
                                                 "<key>blendFuncSource</key><integer>1</integer>"
                                                 "<key>blendFuncDestination</key><integer>771</integer>"),
                                           "", d, error, &notes))
        << error;
    EXPECT_TRUE(notes.empty()) << notes.front();
    EXPECT_EQ(d.maxParticles, 700);
    EXPECT_FLOAT_EQ(d.endSize, -1);
    EXPECT_FLOAT_EQ(d.duration, -1);
    EXPECT_FLOAT_EQ(d.gravity.y, -60);
    EXPECT_EQ(d.blend, (BlendFunc{1, 771}));
}

TEST_F(BadFiles, DeeplyNestedOrHugeDescriptionsAreRefusedWithoutHarm) {
    std::string deep;
    // 200000 tags of 6 bytes, 1.2 MB in all, and none is closed. A parser that called itself for
    // every level could run out of stack here.
    for (int i = 0; i < 200000; ++i) deep += "<dict>";
    EmitterDef d;
    std::string error;
    EXPECT_FALSE(ParticleSystem::parsePlist("<plist>" + deep, "", d, error));
    EXPECT_FALSE(error.empty());

    // The blanks alone fill the limit, so the 28 bytes of tags around them put the file over it.
    writeFile("fx/huge.plist", plist(std::string(kMaxDescriptionBytes, ' ')));
    ParticleSystem* p = ParticleSystem::create("fx/huge.plist");
    EXPECT_TRUE(p->isBroken());
    EXPECT_TRUE(anyLogHas(logged, {"fx/huge.plist", "too large"}));
}

TEST(TraceText, IsAlwaysValidUtf8) {
    struct Case {
        std::string in, out;
    };
    // The bad cases cover bytes that never start a character, a lead byte with nothing after it,
    // an overlong form (c0 af), a surrogate (ed a0 80) and a value above U+10FFFF (f4 90 80 80).
    // The last case needs its length of 3, or the string would end at the zero byte.
    for (const Case& c : {Case{"plain", "\"plain\""}, Case{"caf\xc3\xa9", "\"caf\xc3\xa9\""},
                          Case{"caf\xe9", "\"caf\\u00e9\""}, Case{"\xff\xfe", "\"\\u00ff\\u00fe\""},
                          Case{"\xc3", "\"\\u00c3\""}, Case{"\xc0\xaf", "\"\\u00c0\\u00af\""},
                          Case{"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
                          Case{"\xf0\x9f\x90\x84 cow", "\"\xf0\x9f\x90\x84 cow\""},
                          Case{"\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},
                          Case{std::string("a\0b", 3), "\"a\\u0000b\""}})
        EXPECT_EQ(trace::quote(c.in), c.out);
}

}  // namespace
