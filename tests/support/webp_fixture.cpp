/*
 * Makes WebP fixtures with the libwebp command-line tools in temporary directories and gives
 * reference results to compare decodes with. dwebp's PAM output is parsed into a premultiplied
 * QImage, and area_average downsizes by exact area weights. largest_channel_difference compares
 * two pictures, and riff_chunk_offsets finds each chunk in a WebP file.
 */
#include "support/webp_fixture.h"

#include "support/external_tool.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace {

// PAM as dwebp writes it: a text header ending in ENDHDR, then RGBA bytes.
QImage read_pam(ByteView bytes) {
    // The header fields are located by searching this text.
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t header_end = text.find("ENDHDR\n");
    if (header_end == std::string::npos) {
        ADD_FAILURE() << "not a PAM file";
        return {};
    }
    const auto field = [&](const std::string& name) {
        const std::size_t at = text.find("\n" + name + " ");
        // Looks for "\nNAME " before ENDHDR. An absent field (npos) or one after the header gives
        // -1. The offset skips the newline, the name and the space.
        return at < header_end ? std::stoi(text.substr(at + name.size() + 2)) : -1;
    };
    const int width = field("WIDTH");
    const int height = field("HEIGHT");
    // 7 is the length of "ENDHDR\n".
    const std::size_t start = header_end + 7;
    if (field("DEPTH") != 4 || field("MAXVAL") != 255 ||
        bytes.size() - start != std::size_t(width) * std::size_t(height) * 4) {
        ADD_FAILURE() << "unexpected PAM layout";
        return {};
    }
    // This QImage only wraps `bytes`, and the conversion makes an image that owns its pixels.
    const QImage rgba(bytes.data() + start, width, height, width * 4, QImage::Format_RGBA8888);
    return rgba.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

ByteBlock cwebp(const QImage& picture, const QStringList& options) {
    QTemporaryDir directory;
    save_png(picture, directory.filePath("in.png"));
    // The caller's options come before -quiet, the input and the output.
    run("cwebp", QStringList(options) << "-quiet" << directory.filePath("in.png") << "-o"
                                      << directory.filePath("out.webp"));
    return bytes_of(directory.filePath("out.webp"));
}

ByteBlock img2webp(const std::vector<WebpAnimationFrame>& frames, int loop_count,
                   const QStringList& frame_options) {
    QTemporaryDir directory;
    QStringList arguments{"-loop", QString::number(loop_count)};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QString name = directory.filePath(QString("frame%1.png").arg(i));
        save_png(frames[i].picture, name);
        // Each frame gets the shared options and its own duration before its file name.
        arguments << frame_options << "-d" << QString::number(frames[i].duration_ms) << name;
    }
    run("img2webp", arguments << "-o" << directory.filePath("out.webp"));
    return bytes_of(directory.filePath("out.webp"));
}

ByteBlock with_webp_icc_profile(ByteView webp, ByteView icc) {
    QTemporaryDir directory;
    write_file(directory.filePath("in.webp"), webp);
    write_file(directory.filePath("profile.icc"), icc);
    run("webpmux", {"-set", "icc", directory.filePath("profile.icc"), directory.filePath("in.webp"),
                    "-o", directory.filePath("out.webp")});
    return bytes_of(directory.filePath("out.webp"));
}

ByteBlock gif2webp(ByteView gif) {
    QTemporaryDir directory;
    write_file(directory.filePath("in.gif"), gif);
    run("gif2webp", {"-quiet", directory.filePath("in.gif"), "-o", directory.filePath("out.webp")});
    return bytes_of(directory.filePath("out.webp"));
}

QImage dwebp_reference(ByteView webp) {
    QTemporaryDir directory;
    write_file(directory.filePath("in.webp"), webp);
    run("dwebp",
        {"-quiet", directory.filePath("in.webp"), "-pam", "-o", directory.filePath("out.pam")});
    return read_pam(view_of(bytes_of(directory.filePath("out.pam"))));
}

QImage area_average(const QImage& picture, QSize box) {
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage target(box, QImage::Format_ARGB32_Premultiplied);
    const double step_x = double(source.width()) / box.width();
    const double step_y = double(source.height()) / box.height();
    const auto overlap = [](double begin, double end, int pixel) {
        return std::max(0.0, std::min(end, pixel + 1.0) - std::max(begin, double(pixel)));
    };
    for (int ty = 0; ty < box.height(); ++ty) {
        const double y0 = ty * step_y;
        const double y1 = y0 + step_y;
        for (int tx = 0; tx < box.width(); ++tx) {
            const double x0 = tx * step_x;
            const double x1 = x0 + step_x;
            double sums[4] = {};
            // The ceiling includes a partly covered last pixel, and the bound keeps it inside the
            // source.
            for (int y = int(y0); y < std::min(int(std::ceil(y1)), source.height()); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
                for (int x = int(x0); x < std::min(int(std::ceil(x1)), source.width()); ++x) {
                    const double weight = overlap(x0, x1, x) * overlap(y0, y1, y);
                    sums[0] += weight * qAlpha(row[x]);
                    sums[1] += weight * qRed(row[x]);
                    sums[2] += weight * qGreen(row[x]);
                    sums[3] += weight * qBlue(row[x]);
                }
            }
            // The weights of one target pixel add up to step_x × step_y, so dividing by it gives
            // the mean.
            const double area = step_x * step_y;
            const auto channel = [&](int i) { return int(std::lround(sums[i] / area)); };
            target.setPixel(tx, ty, qRgba(channel(1), channel(2), channel(3), channel(0)));
        }
    }
    return target;
}

int largest_channel_difference(const QImage& a, const QImage& b) {
    // A size mismatch fails the test, but only the overlapping area is compared.
    EXPECT_EQ(a.size(), b.size());
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < std::min(left.height(), right.height()); ++y) {
        for (int x = 0; x < std::min(left.width(), right.width()); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            // All four bytes are compared, alpha included, after both pictures are premultiplied.
            for (const int shift : {0, 8, 16, 24}) {
                const int difference = int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF);
                largest = std::max(largest, std::abs(difference));
            }
        }
    }
    return largest;
}

// Skips the 12-byte RIFF header and gives the offset of each chunk's header. The sizes are
// little-endian, and odd sizes are padded by one byte, so a chunk of size 13 puts the next at 22
// bytes on. A truncated last chunk is still listed.
std::vector<std::size_t> riff_chunk_offsets(ByteView riff) {
    std::vector<std::size_t> offsets;
    std::size_t at = 12;
    while (at + 8 <= riff.size()) {
        offsets.push_back(at);
        const std::uint32_t size = std::uint32_t(riff[at + 4]) | std::uint32_t(riff[at + 5]) << 8 |
                                   std::uint32_t(riff[at + 6]) << 16 |
                                   std::uint32_t(riff[at + 7]) << 24;
        at += 8 + size + (size & 1);
    }
    return offsets;
}
