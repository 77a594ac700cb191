#include "support/gif_fixture.h"

#include <algorithm>

namespace {

constexpr int kMinCodeSize = 2;  // four colours
constexpr unsigned kClear = 1u << kMinCodeSize;
constexpr unsigned kEnd = kClear + 1;
constexpr int kCodeBits = kMinCodeSize + 1;

void put16(ByteBlock& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// LZW data that never lets the code table grow past three-bit codes: a clear code before every
// second pixel keeps it to one added entry, which any conforming reader accepts.
ByteBlock lzw_codes(int pixel_count, unsigned index) {
    ByteBlock packed;
    std::uint32_t bits = 0;
    int bit_count = 0;
    auto emit = [&](unsigned code) {
        bits |= code << bit_count;
        bit_count += kCodeBits;
        while (bit_count >= 8) {
            packed.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            bit_count -= 8;
        }
    };
    for (int i = 0; i < pixel_count; ++i) {
        if (i % 2 == 0) {
            emit(kClear);
        }
        emit(index);
    }
    emit(kEnd);
    if (bit_count > 0) {
        packed.push_back(static_cast<std::uint8_t>(bits));
    }
    return packed;
}

}  // namespace

ByteBlock make_gif(int width, int height, const std::vector<PixelColour>& palette,
                   const std::vector<GifFrame>& frames, bool plays_once) {
    ByteBlock out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, width);
    put16(out, height);
    out.insert(out.end(), {0xF1, 0x00, 0x00});  // global palette of 2^(1+1) = 4 entries
    for (int i = 0; i < 4; ++i) {
        const PixelColour c = i < int(palette.size()) ? palette[i] : PixelColour{0, 0, 0};
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    if (frames.size() > 1 && !plays_once) {
        // Loop forever.
        out.insert(out.end(), {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.',
                               '0', 0x03, 0x01, 0x00, 0x00, 0x00});
    }
    for (const GifFrame& frame : frames) {
        out.insert(out.end(), {0x21, 0xF9, 0x04, 0x00});
        put16(out, frame.delay_hundredths);
        out.insert(out.end(), {0x00, 0x00});
        out.push_back(0x2C);
        put16(out, 0);
        put16(out, 0);
        put16(out, width);
        put16(out, height);
        out.push_back(0x00);
        out.push_back(kMinCodeSize);
        const ByteBlock data = lzw_codes(width * height, static_cast<unsigned>(frame.colour_index));
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, data.size() - at);
            out.push_back(static_cast<std::uint8_t>(length));
            out.insert(out.end(), data.begin() + at, data.begin() + at + length);
        }
        out.push_back(0x00);
    }
    out.push_back(0x3B);
    return out;
}
