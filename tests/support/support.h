#pragma once
// Shared fixtures of the engine tests: a real offscreen GL context, a clean director, fixture pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EglOffscreen.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace testing_support {

constexpr double kFrame = 1.0 / 60.0;

// Advances the director by n frames of exactly 1/60 s.
void frames(int n);

// A director with a 960x640 canvas and a renderer on an offscreen GL context; cleaned up after each test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes a scene with one touch-enabled layer and runs it at once.
    eng::Layer* runLayer(eng::Layer* layer);
    // Writes a w x h PNG of one colour (RGBA) under the test's asset folder.
    void writePicture(const std::string& rel, int w, int h, uint32_t rgba);
    void writeFile(const std::string& rel, const std::string& content);
    // Lines logged since the test began.
    std::vector<std::string> logged;
    std::string assets;
    platform::EglOffscreen* gl = nullptr;
    eng::Renderer* renderer = nullptr;
};

}  // namespace testing_support
