#include "skin_engine/skin_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "assets/skins/built_in_skins.h"
#include "support/row_name.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Record {
    std::uint16_t tag;
    Bytes value;
    std::optional<std::uint16_t> claimed_length;  // a lie about the value's length
};

Bytes skin_20() {
    const ByteView view = built_in_skin(20);
    return Bytes(view.begin(), view.end());
}

std::vector<Record> records_of(const Bytes& skin) {
    std::vector<Record> records;
    for (std::size_t i = skin::kHeaderSize; i + 4 <= skin.size();) {
        const auto tag = static_cast<std::uint16_t>(skin[i] | skin[i + 1] << 8);
        const std::size_t length = skin[i + 2] | skin[i + 3] << 8;
        records.push_back({tag,
                           Bytes(skin.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                 skin.begin() + static_cast<std::ptrdiff_t>(i + 4 + length)),
                           std::nullopt});
        i += 4 + length;
    }
    return records;
}

void put_u16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(Bytes& out, std::uint32_t value) {
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

// A skin with a correct header and checksum around whatever records it is given, so each case
// reaches the record checks it is meant for.
Bytes sealed(const std::vector<Record>& records, const Bytes& tail = {}) {
    Bytes area;
    for (const Record& r : records) {
        put_u16(area, r.tag);
        put_u16(area, r.claimed_length.value_or(static_cast<std::uint16_t>(r.value.size())));
        area.insert(area.end(), r.value.begin(), r.value.end());
    }
    area.insert(area.end(), tail.begin(), tail.end());
    Bytes out(skin::kMagic.begin(), skin::kMagic.end());
    put_u16(out, skin::kFormatVersion);
    put_u32(out, static_cast<std::uint32_t>(area.size()));
    put_u32(out, skin::crc32(area));
    out.insert(out.end(), area.begin(), area.end());
    return out;
}

Record& find(std::vector<Record>& records, std::uint16_t tag) {
    for (Record& r : records) {
        if (r.tag == tag) {
            return r;
        }
    }
    throw std::logic_error("no record " + std::to_string(tag));
}

constexpr auto tag(skin::Colour c) {
    return static_cast<std::uint16_t>(c);
}
constexpr auto tag(skin::Size s) {
    return static_cast<std::uint16_t>(s);
}

struct MalformedCase {
    std::string name;
    std::function<Bytes()> make;
    skin::ParseError expected;
    friend void PrintTo(const MalformedCase& row, std::ostream* out) { *out << row.name; }
};

std::vector<MalformedCase> malformed_cases() {
    using E = skin::ParseError;
    auto edited = [](std::function<void(std::vector<Record>&)> edit) {
        return [edit] {
            auto records = records_of(skin_20());
            edit(records);
            return sealed(records);
        };
    };
    auto raw = [](std::function<void(Bytes&)> edit) {
        return [edit] {
            Bytes bytes = skin_20();
            edit(bytes);
            return bytes;
        };
    };
    return {
        {"empty", [] { return Bytes{}; }, E::no_data},
        {"wrong_magic", raw([](Bytes& b) { b[3] = 'F'; }), E::bad_magic},
        {"wrong_magic_number", raw([](Bytes& b) { b[5] = 0x02; }), E::bad_magic},
        {"magic_only_in_part",
         [] {
             return Bytes{'.', 'S', 'H'};
         },
         E::truncated_header},
        {"header_cut_short", raw([](Bytes& b) { b.resize(10); }), E::truncated_header},
        {"newer_version", raw([](Bytes& b) { b[6] = 2; }), E::unsupported_version},
        {"area_longer_than_file", raw([](Bytes& b) { ++b[8]; }), E::length_mismatch},
        {"last_byte_missing", raw([](Bytes& b) { b.pop_back(); }), E::length_mismatch},
        {"bytes_after_area", raw([](Bytes& b) { b.push_back(0); }), E::length_mismatch},
        {"flipped_value_byte", raw([](Bytes& b) { b[skin::kHeaderSize + 4] ^= 0x40; }),
         E::checksum_mismatch},
        {"record_length_past_end",
         edited([](auto& r) { r.back().claimed_length = r.back().value.size() + 1; }),
         E::record_past_end},
        {"huge_record_length", edited([](auto& r) { r.back().claimed_length = 0xFFFF; }),
         E::record_past_end},
        {"half_record_header",
         [] {
             return sealed(records_of(skin_20()), Bytes{0x00, 0x01});
         },
         E::record_past_end},
        {"colour_of_three_bytes",
         edited([](auto& r) { find(r, tag(skin::Colour::accent)).value.pop_back(); }),
         E::bad_value},
        {"radius_too_large", edited([](auto& r) {
             find(r, tag(skin::Size::button_radius)).value = {200, 0};
         }),
         E::bad_value},
        {"border_of_zero", edited([](auto& r) {
             find(r, tag(skin::Size::border_width)).value = {0, 0};
         }),
         E::bad_value},
        {"unknown_gradient", edited([](auto& r) { find(r, skin::kTagGradient).value = {7}; }),
         E::bad_value},
        {"name_not_utf8", edited([](auto& r) {
             find(r, skin::kTagName).value = {'N', 0xC0, 0xAF};
         }),
         E::bad_value},
        {"name_too_long", edited([](auto& r) {
             find(r, skin::kTagName).value = Bytes(skin::kMaxNameBytes + 1, 'x');
         }),
         E::bad_value},
        {"colour_twice", edited([](auto& r) { r.push_back(find(r, tag(skin::Colour::window))); }),
         E::duplicate_record},
        {"no_accent", edited([](auto& r) {
             std::erase_if(r, [](const Record& x) { return x.tag == tag(skin::Colour::accent); });
         }),
         E::missing_record},
        {"no_records", [] { return sealed({}); }, E::missing_record},
        {"too_large", [] { return Bytes(skin::kMaxSkinBytes + 1, 0); }, E::too_large},
    };
}

class MalformedSkin : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSkin, IsRefusedWithItsReason) {
    const skin::ParseResult result = skin::parse_skin(GetParam().make());
    EXPECT_FALSE(result.theme.has_value());
    EXPECT_EQ(result.error, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(SkinFormat, MalformedSkin, ::testing::ValuesIn(malformed_cases()),
                         RowName());

TEST(SkinFormat, EveryCutOfAValidSkinIsRefused) {
    const Bytes whole = skin_20();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(skin::parse_skin(cut).theme.has_value()) << "cut at " << length;
    }
}

TEST(SkinFormat, EncodedThemeReadsBackEqual) {
    skin::Theme theme;
    theme.name = reinterpret_cast<const char*>(u8"Überprüfung 测试");
    for (std::size_t i = 0; i < skin::kColourCount; ++i) {
        theme.colours[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(3 * i),
                            static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(200 + i)};
    }
    theme.sizes = {0, 4, skin::kMaxRadius, 6, skin::kMaxBorderWidth};
    theme.gradient = skin::Gradient::glossy;
    theme.bold_tabs = true;
    const skin::ParseResult result = skin::parse_skin(skin::encode_skin(theme));
    ASSERT_TRUE(result.theme.has_value()) << static_cast<int>(result.error);
    EXPECT_EQ(*result.theme, theme);
}

TEST(SkinFormat, RecordsOfALaterVersionAreSkipped) {
    auto records = records_of(skin_20());
    records.insert(records.begin() + 3, Record{0x7F01, Bytes{1, 2, 3, 4, 5}, std::nullopt});
    records.push_back(Record{0x0500, Bytes{}, std::nullopt});
    const skin::ParseResult with_extra = skin::parse_skin(sealed(records));
    ASSERT_TRUE(with_extra.theme.has_value()) << static_cast<int>(with_extra.error);
    EXPECT_EQ(*with_extra.theme, *skin::parse_skin(skin_20()).theme);
}

TEST(BuiltInSkins, AllFiftyEightAreDistinctReadableSkins) {
    std::set<std::string> names;
    std::set<Bytes> blocks;
    for (int number = kFirstBuiltInSkin; number <= kLastBuiltInSkin; ++number) {
        const ByteView bytes = built_in_skin(number);
        ASSERT_GE(bytes.size(), skin::kMagic.size()) << "skin " << number;
        EXPECT_TRUE(std::equal(skin::kMagic.begin(), skin::kMagic.end(), bytes.begin()));
        const skin::ParseResult result = skin::parse_skin(bytes);
        ASSERT_TRUE(result.theme.has_value())
            << "skin " << number << ": error " << static_cast<int>(result.error);
        names.insert(result.theme->name);
        blocks.insert(Bytes(bytes.begin(), bytes.end()));
    }
    EXPECT_EQ(names.size(), 58u);
    EXPECT_EQ(blocks.size(), 58u);
    EXPECT_EQ(skin::parse_skin(built_in_skin(20)).theme->name, "Newsroom");
}

TEST(BuiltInSkins, NumbersOutsideTheRangeHaveNoSkin) {
    for (int number : {0, 59, -1, -2147483647 - 1, 2147483647}) {
        EXPECT_TRUE(built_in_skin(number).empty()) << number;
    }
}

}  // namespace
