// Both picture decoders behind the one interface: results in the order given, failures with their
// reason, cancelled jobs, a decoder held back, and the game-thread decoder's share a frame.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/PictureDecoder.h"

using namespace eng;

namespace {

// All four channels, alpha included, get the same value, so a test can check the first or the last
// byte of the result against one number.
std::vector<uint8_t> png(int w, int h, uint8_t grey) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, grey), out;
    // The writer takes a plain function pointer, so the lambda can capture nothing and reaches the
    // output through ctx. It appends, so the data may arrive in several pieces.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

// Shared ownership lets the test keep its own hold on a job and read the result after handing it
// to a decoder.
std::shared_ptr<PictureJob> job(std::vector<uint8_t> file) {
    auto j = std::make_shared<PictureJob>();
    j->file = std::move(file);
    return j;
}

struct Kind {
    const char* name;
    std::unique_ptr<PictureDecoder> (*make)();
};

class Decoders : public testing::TestWithParam<Kind> {};

// The second job has only the first 4 bytes of the PNG signature and must fail without disturbing
// the good one after it.
TEST_P(Decoders, DecodeInOrderWithEachFailureItsReason) {
    auto d = GetParam().make();
    std::vector<std::shared_ptr<PictureJob>> jobs = {job(png(30, 20, 10)), job({0x89, 'P', 'N', 'G'}), job(png(5, 7, 200))};
    auto cancelled = job(png(8, 8, 1));
    d->add(jobs[0]);
    // Cancelled between two live jobs and never waited for: the queue has to get past it to reach
    // the rest.
    d->add(cancelled);
    d->cancel(*cancelled);
    d->add(jobs[1]);
    d->add(jobs[2]);
    for (auto& j : jobs) d->wait(*j);
    for (auto& j : jobs) EXPECT_TRUE(d->isDone(*j));
    EXPECT_TRUE(jobs[0]->ok);
    EXPECT_EQ(jobs[0]->rgba.size(), size_t(30 * 20 * 4));
    EXPECT_EQ(jobs[0]->rgba[0], 10);
    EXPECT_TRUE(jobs[0]->file.empty());  // the file goes once decoded
    EXPECT_FALSE(jobs[1]->ok);
    EXPECT_NE(jobs[1]->error.find("not a PNG picture"), std::string::npos) << jobs[1]->error;
    EXPECT_TRUE(jobs[2]->ok);
    EXPECT_EQ(jobs[2]->rgba.back(), 200);
}

// Pumping does nothing while held back, but wait() still decodes the job it is given. The hold
// outlasts that wait: the next pump leaves b undone until holdBack(false).
TEST_P(Decoders, HeldBackTheyDecodeOnlyWhatIsWaitedFor) {
    auto d = GetParam().make();
    d->holdBack(true);
    auto a = job(png(64, 64, 1)), b = job(png(64, 64, 2));
    d->add(a);
    d->add(b);
    for (int i = 0; i < 20; ++i) d->pump(1.0);
    EXPECT_FALSE(d->isDone(*a));
    d->wait(*a);
    EXPECT_TRUE(a->ok);
    d->pump(1.0);
    EXPECT_FALSE(d->isDone(*b));
    d->holdBack(false);
    d->wait(*b);
    EXPECT_TRUE(b->ok);
}

INSTANTIATE_TEST_SUITE_P(, Decoders,
                         testing::Values(Kind{"threads", &makeThreadedDecoder},
                                         Kind{"gameThread", &makeGameThreadDecoder}),
                         [](const testing::TestParamInfo<Kind>& k) { return std::string(k.param.name); });

// A budget of 0 still decodes one picture per pump, so the queue cannot stall: 1, then 2. The
// budget of 60 lets a single call finish the remaining two.
TEST(GameThreadDecoder, DecodesAtLeastOnePictureEachPumpAndNoMoreThanItsBudgetAllows) {
    auto d = makeGameThreadDecoder();
    std::vector<std::shared_ptr<PictureJob>> jobs;
    for (int i = 0; i < 4; ++i) {
        jobs.push_back(job(png(256, 256, uint8_t(i))));
        d->add(jobs.back());
    }
    // Adds up booleans, so the result is the number of finished jobs.
    auto doneCount = [&] {
        int n = 0;
        for (auto& j : jobs) n += d->isDone(*j);
        return n;
    };
    EXPECT_EQ(doneCount(), 0);  // nothing happens outside the game thread's calls
    d->pump(0);
    EXPECT_EQ(doneCount(), 1);
    d->pump(0);
    EXPECT_EQ(doneCount(), 2);
    d->pump(60);
    EXPECT_EQ(doneCount(), 4);
}

}  // namespace
