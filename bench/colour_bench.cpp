// What colour management adds to showing a picture: the conversion of a 600x360 box to sRGB,
// making the transform from the embedded profile included, as every decode with a profile does
// it once. Run by hand: colour_bench

#include <benchmark/benchmark.h>

#include <QImage>

#include "pictures/colour/colour_profile.h"
#include "pictures/colour/gamma_profile.h"
#include "pictures/qt_pixels.h"

namespace {

const QSize kBox(600, 360);

// A matrix profile like those of phones and cameras: Display P3's primaries, gamma 2.2.
ByteBlock wide_gamut_profile(bool grey) {
    const Chromaticities p3{0.3127, 0.3290, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060};
    return gamma_profile(1 / 2.2, p3, grey);
}

QImage box_of(QImage::Format format) {
    QImage box(kBox, format);
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            box.setPixel(x, y, qRgba(x % 256, y % 256, (x + y) % 256, 255 - x % 128));
        }
    }
    return box.convertToFormat(format);
}

void convert(benchmark::State& state, QImage::Format format, StoredColour stored) {
    const ByteBlock icc = wide_gamut_profile(stored == StoredColour::grey);
    const QImage original = box_of(format);
    for (auto _ : state) {
        QImage box = original;
        const SrgbConversion conversion(view_of(icc), stored);
        if (!conversion.converts()) {
            state.SkipWithError("profile refused");
            break;
        }
        if (conversion.converts()) {
            conversion.apply(pixel_rows_of(box), format == QImage::Format_ARGB32_Premultiplied
                                                     ? PixelAlpha::premultiplied
                                                     : PixelAlpha::opaque);
        }
        benchmark::DoNotOptimize(box.constBits());
    }
}

void BM_OpaqueBox(benchmark::State& state) {
    convert(state, QImage::Format_RGB32, StoredColour::rgb);
}
void BM_TranslucentBox(benchmark::State& state) {
    convert(state, QImage::Format_ARGB32_Premultiplied, StoredColour::rgb);
}
void BM_GreyBox(benchmark::State& state) {
    convert(state, QImage::Format_RGB32, StoredColour::grey);
}

// The transform alone, made and dropped: what a picture pays before its first pixel.
void BM_MakingTheTransform(benchmark::State& state) {
    const ByteBlock icc = wide_gamut_profile(false);
    for (auto _ : state) {
        const SrgbConversion conversion(view_of(icc), StoredColour::rgb);
        benchmark::DoNotOptimize(conversion.converts());
    }
}

BENCHMARK(BM_OpaqueBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslucentBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GreyBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakingTheTransform)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
