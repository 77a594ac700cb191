/*
 * Builds a small ICC display profile for sRGB-like colour as a byte vector. Helpers encode each
 * tag's data block; the builder places the blocks after the 128-byte header and the tag table,
 * padding each one to a multiple of 4 bytes. Tags refer to blocks by index, so the three
 * tone-curve tags point at one shared curve. The header's total size is computed first, and its
 * date is fixed, so every run gives identical bytes.
 */
#include "assets/generator/icc_profile.h"

#include "assets/generator/big_endian.h"

#include <array>
#include <cmath>
#include <string_view>

namespace generator {
namespace {

void put_signature(std::vector<std::uint8_t>& out, std::string_view four) {
    out.insert(out.end(), four.begin(), four.end());
}

void put_s15f16(std::vector<std::uint8_t>& out, double v) {
    // Signed 15.16 fixed point: 0.9642 times 65536 rounds to 63190; a negative value would be
    // stored in two's complement through the int32 cast.
    put32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 65536.0))));
}

// Tag data must start on 4-byte boundaries; the header plus table is 240 bytes, itself a multiple
// of 4, so padding every block keeps all offsets aligned.
void pad4(std::vector<std::uint8_t>& out) {
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

std::vector<std::uint8_t> xyz_tag(double x, double y, double z) {
    std::vector<std::uint8_t> tag;
    put_signature(tag, "XYZ ");
    put32(tag, 0);
    put_s15f16(tag, x);
    put_s15f16(tag, y);
    put_s15f16(tag, z);
    return tag;
}

std::vector<std::uint8_t> text_description_tag(std::string_view text) {
    std::vector<std::uint8_t> tag;
    put_signature(tag, "desc");
    put32(tag, 0);
    // The ASCII count includes the terminating NUL.
    put32(tag, static_cast<std::uint32_t>(text.size() + 1));
    tag.insert(tag.end(), text.begin(), text.end());
    tag.push_back(0);
    // The Unicode and ScriptCode parts are left empty, but the fixed-size ScriptCode field must
    // still be present at full length.
    put32(tag, 0);                 // Unicode language code
    put32(tag, 0);                 // Unicode count
    put16(tag, 0);                 // ScriptCode code
    tag.push_back(0);              // ScriptCode count
    tag.insert(tag.end(), 67, 0);  // ScriptCode description field
    return tag;
}

std::vector<std::uint8_t> text_tag(std::string_view text) {
    std::vector<std::uint8_t> tag;
    put_signature(tag, "text");
    put32(tag, 0);
    tag.insert(tag.end(), text.begin(), text.end());
    tag.push_back(0);
    return tag;
}

// 256 samples of the sRGB transfer function are indistinguishable from the formula at 8 bits
// and keep the profile a few hundred bytes.
std::vector<std::uint8_t> srgb_curve_tag() {
    constexpr int kSamples = 256;
    std::vector<std::uint8_t> tag;
    put_signature(tag, "curv");
    put32(tag, 0);
    put32(tag, kSamples);
    for (int i = 0; i < kSamples; ++i) {
        // Sample i maps to v = i / 255 and is decoded to linear light; for i = 128, v is about
        // 0.502, linear about 0.216, stored as about 14145.
        const double v = i / double(kSamples - 1);
        const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        put16(tag, static_cast<std::uint32_t>(std::lround(linear * 65535.0)));
    }
    return tag;
}

struct Tag {
    std::string_view signature;
    // Index into the block list in `make_srgb_like_profile`; several tags may give the same index.
    int data_index;  // tags may share one data block, as the three tone curves do
};

}  // namespace

std::vector<std::uint8_t> make_srgb_like_profile() {
    const std::vector<std::vector<std::uint8_t>> data{
        text_description_tag("Tavrin sRGB-like display"),
        text_tag("No copyright, use freely"),
        xyz_tag(0.9642, 1.0, 0.8249),
        // sRGB primaries, Bradford-adapted from D65 to D50.
        xyz_tag(0.4361, 0.2225, 0.0139),
        xyz_tag(0.3851, 0.7169, 0.0971),
        xyz_tag(0.1431, 0.0606, 0.7141),
        srgb_curve_tag(),
    };
    const std::array<Tag, 9> tags{{{"desc", 0},
                                   {"cprt", 1},
                                   {"wtpt", 2},
                                   {"rXYZ", 3},
                                   {"gXYZ", 4},
                                   {"bXYZ", 5},
                                   {"rTRC", 6},
                                   {"gTRC", 6},
                                   {"bTRC", 6}}};

    constexpr std::uint32_t kHeaderSize = 128;
    // A 4-byte count plus 12 bytes per tag; nine tags make 112, so the first block starts at 128 +
    // 112 = 240.
    const std::uint32_t table_size = 4 + 12 * static_cast<std::uint32_t>(tags.size());
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint8_t> body;
    for (const auto& block : data) {
        // Each block's offset is its position in `body` plus the header and the table, recorded
        // before the block and its padding are appended.
        offsets.push_back(kHeaderSize + table_size + static_cast<std::uint32_t>(body.size()));
        body.insert(body.end(), block.begin(), block.end());
        pad4(body);
    }
    const std::uint32_t total = kHeaderSize + table_size + static_cast<std::uint32_t>(body.size());

    std::vector<std::uint8_t> profile;
    // The total, with padding, is known before any header byte is written, because all blocks were
    // laid out above.
    put32(profile, total);
    put32(profile, 0);           // preferred CMM: none
    put32(profile, 0x02100000);  // version 2.1
    put_signature(profile, "mntr");
    put_signature(profile, "RGB ");
    put_signature(profile, "XYZ ");
    // Creation date fixed, so the file is the same on every run: 2014-01-01 00:00:00.
    for (std::uint32_t v : {2014u, 1u, 1u, 0u, 0u, 0u}) {
        put16(profile, v);
    }
    put_signature(profile, "acsp");
    put32(profile, 0);  // primary platform
    put32(profile, 0);  // flags
    put32(profile, 0);  // device manufacturer
    put32(profile, 0);  // device model
    put32(profile, 0);  // device attributes
    put32(profile, 0);
    put32(profile, 0);            // rendering intent: perceptual
    put_s15f16(profile, 0.9642);  // connection space illuminant, D50
    put_s15f16(profile, 1.0);
    put_s15f16(profile, 0.8249);
    put32(profile, 0);               // creator
    // Zero-fills the rest of the 128-byte header, whatever the preceding fields left.
    profile.resize(kHeaderSize, 0);  // profile ID and reserved bytes

    put32(profile, static_cast<std::uint32_t>(tags.size()));
    for (const Tag& tag : tags) {
        put_signature(profile, tag.signature);
        put32(profile, offsets[static_cast<std::size_t>(tag.data_index)]);
        // The size recorded is the unpadded block length, and shared blocks give the same offset
        // and size to each tag that uses them.
        put32(profile,
              static_cast<std::uint32_t>(data[static_cast<std::size_t>(tag.data_index)].size()));
    }
    profile.insert(profile.end(), body.begin(), body.end());
    return profile;
}

}  // namespace generator
