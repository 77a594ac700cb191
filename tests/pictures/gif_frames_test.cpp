// Animated GIFs composed frame by frame: offsets, the three disposals, transparency and
// interlacing, each compared with ImageMagick's own composition of the same file (-coalesce).
// The files are made by ImageMagick too.

#include "pictures/animation/gif_frames.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "pictures/pixel_arithmetic.h"
#include "support/external_tool.h"
#include "support/row_name.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

struct GifCase {
    const char* name;
    QStringList frames;  // ImageMagick arguments that read the frames, in order
    int passes;          // what the file asks for (ImageMagick's -loop counts passes)
};

// The frames ImageMagick composes, as straight RGBA bytes, one block per frame.
std::vector<ByteBlock> coalesced(const QString& gif, const QTemporaryDir& dir) {
    const QString raw = dir.filePath("coalesced.rgba");
    run("convert", {gif, "-coalesce", "-depth", "8", "rgba:" + raw});
    const ByteBlock bytes = bytes_of(raw);
    const std::size_t frame_bytes = std::size_t(kWidth) * kHeight * 4;
    std::vector<ByteBlock> frames;
    for (std::size_t at = 0; at + frame_bytes <= bytes.size(); at += frame_bytes) {
        frames.emplace_back(bytes.begin() + std::ptrdiff_t(at),
                            bytes.begin() + std::ptrdiff_t(at + frame_bytes));
    }
    return frames;
}

// The pixels that differ from ImageMagick's: colour where it is opaque, coverage everywhere.
int differing_pixels(const Pixels& ours, const ByteBlock& reference) {
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t pixel = unpremultiplied(ours.row(y)[x]);
            const std::uint8_t* expected = &reference[(std::size_t(y) * kWidth + x) * 4];
            const bool opaque = expected[3] != 0;
            const bool same = (pixel >> 24) == expected[3] &&
                              (!opaque || (((pixel >> 16) & 0xFF) == expected[0] &&
                                           ((pixel >> 8) & 0xFF) == expected[1] &&
                                           (pixel & 0xFF) == expected[2]));
            differing += same ? 0 : 1;
        }
    }
    return differing;
}

class GifFrames : public testing::TestWithParam<GifCase> {};

TEST_P(GifFrames, ComposeAsImageMagickDoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString gif = dir.filePath("animation.gif");
    run("convert", QStringList(GetParam().frames) << gif);
    const ByteBlock bytes = bytes_of(gif);
    const std::vector<ByteBlock> expected = coalesced(gif, dir);
    ASSERT_GE(expected.size(), 2u);

    ASSERT_TRUE(gif_is_animated(view_of(bytes)));
    const std::unique_ptr<FrameSequence> frames = open_gif_frames(view_of(bytes));
    ASSERT_NE(frames, nullptr);
    // A second pass composes from a clean canvas again.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const std::optional<AnimationFrame> frame = frames->next();
            ASSERT_TRUE(frame) << "pass " << pass << ", frame " << i;
            ASSERT_EQ(frame->pixels.size(), (PictureSize{kWidth, kHeight}));
            EXPECT_EQ(differing_pixels(frame->pixels, expected[i]), 0)
                << "pass " << pass << ", frame " << i;
            EXPECT_EQ(frame->duration_ms, 70);
        }
        EXPECT_FALSE(frames->next()) << "pass " << pass;
        frames->rewind();
    }
    EXPECT_EQ(frames->loop_count(), GetParam().passes);
}

// Every row: a red canvas first, then smaller frames placed on it.
QStringList on_red(const QStringList& rest) {
    return QStringList{"-delay", "7", "-dispose", "None", "-size", "40x30", "xc:red"} << rest;
}

INSTANTIATE_TEST_SUITE_P(
    Composition, GifFrames,
    testing::Values(GifCase{"OffsetFramesLeftInPlace",
                            on_red({"-page", "+5+5", "-size", "10x10", "xc:blue", "-page", "+20+10",
                                    "-size", "12x8", "xc:lime", "-loop", "0"}),
                            0},
                    GifCase{"DisposedToTransparency",
                            on_red({"-dispose", "Background", "-page", "+5+5", "-size", "10x10",
                                    "xc:blue", "-dispose", "None", "-page", "+20+10", "-size",
                                    "12x8", "xc:lime", "-loop", "3"}),
                            3},
                    GifCase{"DisposedByUndoing",
                            on_red({"-dispose", "Previous", "-page", "+5+5", "-size", "10x10",
                                    "xc:blue", "-dispose", "None", "-page", "+20+10", "-size",
                                    "12x8", "xc:lime", "-loop", "0"}),
                            0},
                    GifCase{"TransparentPixelsShowWhatIsUnder",
                            on_red({"-page", "+0+0", "-size", "40x30", "xc:none", "-fill", "yellow",
                                    "-draw", "rectangle 4,4 20,12"}),
                            0},
                    GifCase{"Interlaced",
                            {"-delay", "7", "-size", "40x30", "gradient:red-blue", "-size", "40x30",
                             "gradient:lime-black", "-interlace", "GIF", "-loop", "0"},
                            0},
                    // ImageMagick leaves the loop extension out for a single pass, and asks for
                    // endless passes when not told.
                    GifCase{"PlaysOnceWithoutALoopExtension",
                            on_red({"-page", "+5+5", "-size", "10x10", "xc:blue", "-loop", "1"}),
                            1}),
    RowName());

TEST(GifFrames, StillOrBrokenFilesAreNotAnimations) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString still = dir.filePath("still.gif");
    run("convert", {"-size", "8x8", "xc:red", still});
    EXPECT_FALSE(gif_is_animated(view_of(bytes_of(still))));

    const QString animated = dir.filePath("animated.gif");
    run("convert", {"-size", "8x8", "xc:red", "xc:blue", animated});
    ByteBlock cut = bytes_of(animated);
    ASSERT_TRUE(gif_is_animated(view_of(cut)));
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(gif_is_animated(view_of(cut)));
    const ByteBlock not_gif = {'G', 'I', 'F', '8', '9', 'a'};
    EXPECT_EQ(open_gif_frames(view_of(not_gif)), nullptr);
}

TEST(GifFrames, RefusesACanvasTooBigToKeep) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString gif = dir.filePath("wide.gif");
    // A small frame on a canvas of 65535 x 65535, which the file alone declares.
    run("convert", {"-size", "8x8", "xc:red", "xc:blue", "-set", "page", "65535x65535+0+0", gif});
    EXPECT_EQ(open_gif_frames(view_of(bytes_of(gif))), nullptr);
}

}  // namespace
