/*
 * Builds one synthetic photo-like picture for the tests, either as a Qt image or as a JPEG written
 * through make_jpeg. It also compares two pictures channel by channel and decodes JPEG bytes from
 * a real file. Both picture builders colour each pixel with photo_pixel and draw its grain from a
 * generator seeded with 7, so every run gives the same picture.
 */
#include "support/photo_fixture.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>

#include "pictures/jpeg/jpeg_decoder.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "support/external_tool.h"

namespace {

PixelColour photo_pixel(int x, int y, std::uint32_t grain) {
    const auto level = [](double value) {
        return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
    };
    // The grain is an offset from -14 to 14: grain % 29 gives 0..28, and 14 is taken away.
    const double noise = static_cast<double>(grain % 29) - 14.0;
    return {level(128 + 90 * std::sin(x / 37.0 + y / 53.0) + noise),
            level(40 + (x * 7 + y * 3) % 180 + noise),
            level(200 - y % 150 + 30 * std::cos(x / 11.0))};
}

}  // namespace

QImage photo(QSize size) {
    QImage image(size, QImage::Format_RGB888);
    std::mt19937 grain(7);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const PixelColour c = photo_pixel(x, y, grain());
            image.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    }
    return image;
}

ByteBlock photo_by_libjpeg(QSize size, JpegKind kind, int exif_orientation) {
    // Seeded as photo's generator is, so the grain comes from the same sequence of draws.
    std::mt19937 grain(7);
    JpegFixture fixture;
    fixture.width = size.width();
    fixture.height = size.height();
    fixture.kind = kind;
    fixture.quality = 90;
    fixture.exif_orientation = exif_orientation;
    return make_jpeg(fixture, [&](int x, int y) { return photo_pixel(x, y, grain()); });
}

// The loops cover a's size, so b must be at least as large as a in both directions.
int largest_difference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

QImage decode_jpeg_file_copy_for_box(ByteView jpeg, QSize box) {
    // The temporary directory and its file last until decode_jpeg_file_for_box has returned, and
    // are removed when this function ends.
    QTemporaryDir directory;
    const QString path = directory.filePath("photo.jpg");
    write_file(path, jpeg);
    const std::optional<ReadableFile> opened =
        ReadableFile::open(text_from_utf8(path.toStdString()));
    if (!opened) {
        throw std::runtime_error("cannot open the copy of the photo");
    }
    return decode_jpeg_file_for_box(*opened, box);
}
