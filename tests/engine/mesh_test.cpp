// The mesh file's numbers read bit for bit as the C library reads them, and its lines as before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Mesh.h"

using namespace eng;

namespace {

uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// What the reader gave before: strtof over the whole word.
bool old(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && *end == 0;
}

void expectSame(const std::string& s) {
    float a = 0, b = 0;
    bool okA = parseDecimalFloat(s, a), okB = old(s, b);
    ASSERT_EQ(okA, okB) << s;
    if (okA && !std::isnan(b)) {
        ASSERT_EQ(bits(a), bits(b)) << s;
    }
}

// Every number the asset step can write: six decimals from 0 to 1 (as the file holds them), and
// the same with fewer decimals and a sign.
TEST(MeshNumbers, EveryUnitCoordinateReadsAsStrtofDoes) {
    char text[32];
    for (int i = 0; i <= 1000000; ++i) {
        std::snprintf(text, sizeof text, "%d.%06d", i / 1000000, i % 1000000);
        expectSame(text);
        if (i % 97 == 0) {
            std::snprintf(text, sizeof text, "-%d.%06d", i / 1000000, i % 1000000);
            expectSame(text);
        }
    }
    for (int i = 0; i <= 100000; ++i) {
        std::snprintf(text, sizeof text, "%d.%05d", i / 100000, i % 100000);
        expectSame(text);
    }
}

TEST(MeshNumbers, OtherFormsAndNonNumbers) {
    for (const char* s : {"0", "1", "-0", "-0.0", "1.", ".5", "-.5", "0.1", "0.3333333333", "0.33333333333",
                          "16777216", "16777217", "123456789", "1234567890", "0.0000000001", "1e-3", "1E2",
                          "+0.5", "0x1p-2", "inf", "nan", "-", ".", "", "1.2.3", "1-", "0.5x", " 0.5", "1,5",
                          "00000000000000000000.5", "99999999999999999999", "3.4028236e38", "1e-46"})
        expectSame(s);
}

TEST(MeshFile, LinesReadAsBefore) {
    std::map<std::string, std::shared_ptr<const SpriteMesh>> meshes;
    std::string error;
    ASSERT_TRUE(parseMeshes("# comment\na.png\t0 0  1 0 1 1\v0 1\t-\r\nb.png\t-\t0 0 1 0 1 1 0 1\n", meshes, error))
        << error;
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes["a.png"]->outline.size(), 4u);
    EXPECT_FLOAT_EQ(meshes["a.png"]->outline[2].u, 1.0f);
    EXPECT_TRUE(meshes["b.png"]->opaque);
    for (auto [text, why] : {std::pair{"a\t0 0 1\t-", "odd number"}, {"a\t0 0 1 0 1 x\t-", "not a number"},
                             {"a\t0 0 1 0 1 1.5\t-", "not a number"}, {"a\t0 0 1 0\t-", "2 points"},
                             {"a\t-\t0 0 1 0 1 1", "quadrilaterals"}}) {
        meshes.clear();
        EXPECT_FALSE(parseMeshes(text, meshes, error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << text << ": " << error;
    }
}

}  // namespace
