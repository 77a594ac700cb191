// WebP pictures in the boxes: still ones decoded to the box, animations played with their own
// timing, hostile files refused. Every fixture is made by the webp package's own tools.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "pictures/animation/webp_frames.h"
#include "pictures/picture_decoder.h"
#include "pictures/qt_pixels.h"
#include "support/byte_fields.h"
#include "support/gif_fixture.h"
#include "support/qt_decoders.h"
#include "support/row_name.h"
#include "support/webp_fixture.h"

namespace {

// Smooth colour ramps with a hard-edged square in the middle.
QImage ramps(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool square =
                x > width / 3 && x < width * 2 / 3 && y > height / 3 && y < height * 2 / 3;
            const int r = x * 255 / (width - 1);
            const int g = y * 255 / (height - 1);
            image.setPixel(x, y, square ? qRgb(20, 40, 200) : qRgb(r, g, 255 - r / 2));
        }
    }
    return image;
}

// The ramps fading in from the left: the left quarter fully transparent.
QImage fading_ramps(int width, int height) {
    QImage image = ramps(width, height).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int alpha = x < width / 4 ? 0 : (x - width / 4) * 255 / (width - 1 - width / 4);
            const QRgb colour = image.pixel(x, y);
            image.setPixel(x, y, qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
    }
    return image;
}

QImage filled(QRgb colour, QSize size = {24, 16}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

struct StillCase {
    const char* name;
    QSize picture;
    bool alpha;  // the fading ramps instead of the opaque ones
    QStringList cwebp_options;
    QSize box;
    // Lossless pictures are scaled in RGB and differ from the plain average by rounding only
    // (one step, two with alpha: libwebp premultiplies before scaling and rounds on its own).
    // Lossy ones are scaled by libwebp before their colour conversion (in YUV, with chroma at
    // half resolution), so the square's sharp edges come out up to 7 steps apart; a nearest-pixel
    // scaler or swapped channels miss by more than 50.
    int tolerance;
    friend void PrintTo(const StillCase& row, std::ostream* out) { *out << row.name; }
};

class WebpStillTest : public ::testing::TestWithParam<StillCase> {};

TEST_P(WebpStillTest, DecodesToTheAreaAverageOfTheReferenceDecode) {
    const StillCase& row = GetParam();
    const QSize size = row.picture;
    const ByteBlock webp = cwebp(
        row.alpha ? fading_ramps(size.width(), size.height()) : ramps(size.width(), size.height()),
        row.cwebp_options);
    ASSERT_FALSE(webp.empty());
    const QImage reference = area_average(dwebp_reference(view_of(webp)), row.box);

    const auto shown = show_picture(view_of(webp), row.box);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->animated());
    const QImage& frame = shown->frame();
    EXPECT_EQ(frame.size(), row.box);
    EXPECT_EQ(frame.format(),
              row.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    EXPECT_LE(largest_channel_difference(frame, reference), row.tolerance);
    EXPECT_EQ(picture_size(view_of(webp)), row.picture);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, WebpStillTest,
    ::testing::Values(
        StillCase{"LossyShrunk", {96, 64}, false, {"-q", "90"}, {40, 30}, 8},
        StillCase{"LossyShrunkALot", {960, 640}, false, {"-q", "90"}, {50, 35}, 8},
        StillCase{"LosslessShrunk", {96, 64}, false, {"-lossless"}, {40, 30}, 1},
        StillCase{"LosslessAtItsOwnSize", {96, 64}, false, {"-lossless"}, {96, 64}, 0},
        StillCase{"LossyWithAlpha", {96, 64}, true, {"-q", "90", "-alpha_q", "100"}, {40, 30}, 8},
        StillCase{"LosslessWithAlpha", {96, 64}, true, {"-lossless", "-exact"}, {40, 30}, 2}),
    RowName());

// Enlarging interpolates (libwebp's scaler, like Qt's smooth scaling of the other formats), so
// only the flat parts have exact colours to check.
TEST(WebpStill, IsEnlargedToABiggerBox) {
    QImage quadrants(16, 12, QImage::Format_RGB32);
    for (int y = 0; y < quadrants.height(); ++y) {
        for (int x = 0; x < quadrants.width(); ++x) {
            const bool right = x >= quadrants.width() / 2;
            const bool bottom = y >= quadrants.height() / 2;
            quadrants.setPixel(x, y,
                               bottom ? (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255))
                                      : (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0)));
        }
    }
    const auto shown = show_picture(view_of(cwebp(quadrants, {"-lossless"})), {600, 360});
    ASSERT_NE(shown, nullptr);
    const QImage& frame = shown->frame();
    ASSERT_EQ(frame.size(), QSize(600, 360));
    EXPECT_EQ(frame.pixel(150, 90), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixel(450, 90), qRgb(0, 255, 0));
    EXPECT_EQ(frame.pixel(150, 270), qRgb(0, 0, 255));
    EXPECT_EQ(frame.pixel(450, 270), qRgb(255, 255, 255));
}

// Whether two colours match within `tolerance` on every channel (lossy frames shift a little).
bool near(QRgb a, QRgb b, int tolerance) {
    for (const int shift : {0, 8, 16, 24}) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

QRgb centre_of(const QImage& image) {
    return image.pixel(image.width() / 2, image.height() / 2);
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);

struct AnimationCase {
    const char* name;
    std::function<ByteBlock()> make;
    std::vector<QRgb> colours;
    std::vector<int> durations_ms;
    int loop_count;
    int tolerance;
    friend void PrintTo(const AnimationCase& row, std::ostream* out) { *out << row.name; }
};

class WebpAnimationTest : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(WebpAnimationTest, GivesItsFramesInOrderWithTheirTimingPassAfterPass) {
    const AnimationCase& row = GetParam();
    const ByteBlock webp = row.make();
    const std::unique_ptr<FrameSequence> frames = open_webp_animation(view_of(webp));
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->loop_count(), row.loop_count);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < row.colours.size(); ++i) {
            const std::optional<AnimationFrame> frame = frames->next();
            ASSERT_TRUE(frame.has_value()) << "pass " << pass << " frame " << i;
            EXPECT_TRUE(frame->pixels.premultiplied());
            EXPECT_TRUE(
                near(centre_of(qimage_view_of(frame->pixels)), row.colours[i], row.tolerance))
                << "pass " << pass << " frame " << i;
            EXPECT_EQ(frame->duration_ms, row.durations_ms[i]) << "pass " << pass;
        }
        EXPECT_FALSE(frames->next().has_value());
        frames->rewind();
    }
}

// Runs the event loop until `done` or ten seconds at most, so a stuck player fails the test
// instead of hanging it.
void run_until(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    check.start(5);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_P(WebpAnimationTest, PlaysInTheBoxFrameAfterFrameAndStartsOver) {
    const AnimationCase& row = GetParam();
    std::unique_ptr<ShownPicture> shown;
    {
        // The player keeps a copy: the caller's bytes may go away at once.
        ByteBlock transient = row.make();
        shown = show_picture(view_of(transient), {30, 20});
        std::fill(transient.begin(), transient.end(), 0);
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->animated());
    EXPECT_EQ(shown->frame().size(), QSize(30, 20));
    EXPECT_EQ(shown->frame().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(near(centre_of(shown->frame()), row.colours[0], row.tolerance));

    std::vector<QRgb> seen;
    shown->on_frame_changed([&] {
        EXPECT_EQ(shown->frame().size(), QSize(30, 20));
        seen.push_back(centre_of(shown->frame()));
    });
    const std::size_t count = row.colours.size();
    run_until([&] { return seen.size() >= count; });
    ASSERT_GE(seen.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(near(seen[i], row.colours[(i + 1) % count], row.tolerance)) << "change " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Makers, WebpAnimationTest,
    ::testing::Values(
        AnimationCase{"Img2webpLossless",
                      [] {
                          return img2webp(
                              {{filled(kRed), 40}, {filled(kGreen), 80}, {filled(kBlue), 120}}, 2,
                              {"-lossless"});
                      },
                      {kRed, kGreen, kBlue},
                      {40, 80, 120},
                      2,
                      0},
        AnimationCase{"Img2webpLossyForEver",
                      [] {
                          return img2webp({{filled(kBlue), 30}, {filled(kRed), 60}}, 0,
                                          {"-lossy", "-q", "95"});
                      },
                      {kBlue, kRed},
                      {30, 60},
                      0,
                      12},
        AnimationCase{
            "Gif2webp",
            [] {
                const std::vector<PixelColour> palette = {
                    {255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {0, 0, 0}};
                return gif2webp(view_of(make_gif(8, 8, palette, {{0, 5}, {1, 7}, {2, 9}})));
            },
            {kRed, kBlue, kGreen},
            {50, 70, 90},
            0,
            0}),
    RowName());

TEST(WebpAnimation, StopsOnItsLastFrameAfterThePassesItAsksFor) {
    const ByteBlock webp = img2webp({{filled(kRed), 20}, {filled(kGreen), 20}}, 1, {"-lossless"});
    const auto shown = show_picture(view_of(webp), {8, 8});
    ASSERT_NE(shown, nullptr);
    int changes = 0;
    shown->on_frame_changed([&] { ++changes; });
    run_until([&] { return changes >= 1; });
    ASSERT_EQ(changes, 1);
    // Ten times the frames' durations: a player that went on would have shown more by now.
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(centre_of(shown->frame()), qRgb(0, 255, 0));
}

TEST(WebpAnimation, DestroyingAPlayingAnimationStopsIt) {
    const ByteBlock webp = img2webp({{filled(kRed), 20}, {filled(kGreen), 20}}, 0, {"-lossless"});
    int calls = 0;
    {
        const auto shown = show_picture(view_of(webp), {8, 8});
        ASSERT_NE(shown, nullptr);
        shown->on_frame_changed([&] { ++calls; });
    }
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(calls, 0);
}

struct DurationCase {
    const char* name;
    int stored_ms;
    int shown_ms;
    friend void PrintTo(const DurationCase& row, std::ostream* out) { *out << row.name; }
};

class ShownDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(ShownDurationTest, KeepsRealDurationsAndSlowsTheTooShortAsBrowsersDo) {
    EXPECT_EQ(shown_duration_ms(GetParam().stored_ms), GetParam().shown_ms);
}

INSTANTIATE_TEST_SUITE_P(Durations, ShownDurationTest,
                         ::testing::Values(DurationCase{"Zero", 0, 100},
                                           DurationCase{"TenMilliseconds", 10, 100},
                                           DurationCase{"ElevenMilliseconds", 11, 11},
                                           DurationCase{"Ordinary", 80, 80},
                                           DurationCase{"Long", 5000, 5000}),
                         RowName());

ByteBlock cut(ByteBlock bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

ByteBlock lossless_ramps() {
    return cwebp(ramps(96, 64), {"-lossless"});
}

ByteBlock lossy_ramps() {
    return cwebp(ramps(96, 64), {"-q", "90"});
}

ByteBlock three_frames() {
    return img2webp({{filled(kRed), 40}, {filled(kGreen), 40}, {filled(kBlue), 40}}, 0,
                    {"-lossless"});
}

// The first chunk's size field claims far more than the file holds.
ByteBlock chunk_overrunning_the_file() {
    ByteBlock webp = lossy_ramps();
    put_little_endian(webp, riff_chunk_offsets(view_of(webp)).front() + 4, 0x7FFFFFF0, 4);
    return webp;
}

// A frame chunk of an animation that runs past the end of the file.
ByteBlock broken_frame_chunk() {
    ByteBlock webp = three_frames();
    for (const std::size_t at : riff_chunk_offsets(view_of(webp))) {
        if (std::equal(webp.begin() + at, webp.begin() + at + 4, "ANMF")) {
            put_little_endian(webp, at + 4, std::uint32_t(webp.size()), 4);
            break;
        }
    }
    return webp;
}

// A lossless header claiming 16384 x 16384: a gigabyte decoded, whatever the box.
ByteBlock lossless_claiming_huge_size() {
    ByteBlock webp = lossless_ramps();
    const std::size_t bits = riff_chunk_offsets(view_of(webp)).front() + 8 + 1;
    put_little_endian(webp, bits, 0x3FFFu | 0x3FFFu << 14, 4);
    return webp;
}

// An animation whose canvas claims 16383 x 16383 around its small frames.
ByteBlock animation_on_huge_canvas() {
    ByteBlock webp = three_frames();
    const std::size_t extended = riff_chunk_offsets(view_of(webp)).front();
    put_little_endian(webp, extended + 8 + 4, 16382, 3);
    put_little_endian(webp, extended + 8 + 7, 16382, 3);
    return webp;
}

// The last frame repeated until the animation holds 10001 frames.
ByteBlock animation_of_many_frames() {
    ByteBlock webp =
        img2webp({{filled(kRed, {1, 1}), 40}, {filled(kGreen, {1, 1}), 40}}, 0, {"-lossless"});
    const std::size_t last = riff_chunk_offsets(view_of(webp)).back();
    const ByteBlock frame(webp.begin() + last, webp.end());
    for (int i = 2; i < 10001; ++i) {
        webp.insert(webp.end(), frame.begin(), frame.end());
    }
    put_little_endian(webp, 4, std::uint32_t(webp.size() - 8), 4);
    return webp;
}

struct HostileCase {
    const char* name;
    std::function<ByteBlock()> make;
    bool refused_by_header;  // the size guard refuses it before anything is decoded
    friend void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }
};

class HostileWebpTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileWebpTest, IsRefusedAsUndecodable) {
    const ByteBlock webp = GetParam().make();
    EXPECT_EQ(show_picture(view_of(webp), {600, 360}), nullptr);
    EXPECT_EQ(open_webp_animation(view_of(webp)), nullptr);
    if (GetParam().refused_by_header) {
        EXPECT_EQ(picture_size(view_of(webp)), QSize());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileWebpTest,
    ::testing::Values(
        HostileCase{"HeaderOnly",
                    [] { return ByteBlock{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P'}; },
                    true},
        HostileCase{"LosslessCut",
                    [] { return cut(lossless_ramps(), lossless_ramps().size() / 2); }, false},
        HostileCase{"LossyCut", [] { return cut(lossy_ramps(), lossy_ramps().size() * 2 / 3); },
                    false},
        HostileCase{"ChunkOverrunningTheFile", chunk_overrunning_the_file, false},
        HostileCase{"AnimationCut", [] { return cut(three_frames(), three_frames().size() - 10); },
                    false},
        HostileCase{"AnimationFrameChunkBroken", broken_frame_chunk, false},
        HostileCase{"LosslessClaimingHugeSize", lossless_claiming_huge_size, true},
        HostileCase{"AnimationOnHugeCanvas", animation_on_huge_canvas, true},
        HostileCase{"AnimationOfTenThousandAndOneFrames", animation_of_many_frames, false}),
    RowName());

}  // namespace
