#include "support/heif_grid_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <string_view>
#include <vector>

#include "support/external_tool.h"

namespace {

// `value` big-endian in `byte_count` bytes; a field wider than the value starts with zeros.
void append(ByteBlock& bytes, std::uint64_t value, int byte_count) {
    for (int i = byte_count - 1; i >= 0; --i) {
        bytes.push_back(i < 8 ? std::uint8_t(value >> (8 * i)) : 0);
    }
}

void append(ByteBlock& bytes, std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

void append(ByteBlock& bytes, ByteView more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

ByteBlock box(std::string_view type, ByteView body) {
    ByteBlock bytes;
    append(bytes, 8 + body.size(), 4);
    append(bytes, type);
    append(bytes, body);
    return bytes;
}

ByteBlock full_box(std::string_view type, int version, std::uint32_t flags, ByteView body) {
    ByteBlock full;
    append(full, std::uint64_t(version) << 24 | flags, 4);
    append(full, body);
    return box(type, view_of(full));
}

std::uint32_t big_endian(ByteView bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
}

// The body of the first box of `type` in an MP4 file, searched by its type among the bytes
// after the file's own top-level box of `within`.
ByteView body_in(ByteView mp4, std::string_view within, std::string_view type) {
    std::size_t at = 0;
    while (at + 8 <= mp4.size() &&
           std::string_view(reinterpret_cast<const char*>(mp4.data() + at + 4), 4) != within) {
        at += std::max<std::uint32_t>(big_endian(mp4, at), 8);
    }
    const std::size_t end = std::min<std::size_t>(mp4.size(), at + big_endian(mp4, at));
    if (within == type) {
        return mp4.subspan(at + 8, end - at - 8);
    }
    const auto begin = mp4.begin() + std::ptrdiff_t(at);
    const auto found =
        std::search(begin, mp4.begin() + std::ptrdiff_t(end), type.begin(), type.end());
    const std::size_t box_at = std::size_t(found - mp4.begin()) - 4;
    return mp4.subspan(box_at + 8, big_endian(mp4, box_at) - 8);
}

struct EncodedTile {
    ByteBlock configuration;  // hvcC body
    ByteBlock data;           // the picture's NAL units after their lengths
};

// One tile encoded by x265 in full-range BT.601 YUV 4:2:0, written by ffmpeg into an MP4 whose
// sample entry holds the decoder configuration and whose media data is the one picture.
EncodedTile encoded(const QImage& tile, bool lossless) {
    QTemporaryDir directory;
    save_png(tile, directory.filePath("tile.png"));
    run("ffmpeg",
        {"-v", "error", "-i", directory.filePath("tile.png"), "-vf",
         "scale=out_color_matrix=bt601:out_range=full", "-pix_fmt", "yuvj420p", "-c:v", "libx265",
         "-x265-params", lossless ? "log-level=error:lossless=1" : "log-level=error", "-frames:v",
         "1", "-f", "mp4", directory.filePath("tile.mp4")});
    const ByteBlock mp4 = bytes_of(directory.filePath("tile.mp4"));
    const ByteView configuration = body_in(view_of(mp4), "moov", "hvcC");
    const ByteView data = body_in(view_of(mp4), "mdat", "mdat");
    return {ByteBlock(configuration.begin(), configuration.end()),
            ByteBlock(data.begin(), data.end())};
}

ByteBlock property_associations(const std::vector<std::vector<int>>& by_item) {
    ByteBlock body;
    append(body, by_item.size(), 4);
    for (std::size_t item = 0; item < by_item.size(); ++item) {
        append(body, item + 1, 2);
        append(body, by_item[item].size(), 1);
        for (const int index : by_item[item]) {
            append(body, 0x80 | index, 1);  // every property essential
        }
    }
    return full_box("ipma", 0, 0, view_of(body));
}

ByteBlock clean_aperture(QRect crop, QSize canvas) {
    // Offsets of the aperture's centre from the picture's, in halves of a sample.
    ByteBlock body;
    for (const int number :
         {crop.width(), 1, crop.height(), 1, 2 * crop.left() + crop.width() - canvas.width(), 2,
          2 * crop.top() + crop.height() - canvas.height(), 2}) {
        append(body, std::uint32_t(number), 4);
    }
    return box("clap", view_of(body));
}

}  // namespace

HeifGridFile heif_grid(const QImage& picture, const HeifGridLayout& layout) {
    const QSize canvas = picture.size();
    const int columns = (canvas.width() + layout.tile.width() - 1) / layout.tile.width();
    const int rows = (canvas.height() + layout.tile.height() - 1) / layout.tile.height();
    std::vector<EncodedTile> tiles;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            tiles.push_back(encoded(
                picture.copy(QRect(QPoint(column * layout.tile.width(), row * layout.tile.height()),
                                   layout.tile)),
                layout.lossless));
        }
    }
    const std::size_t tile_count = tiles.size();

    // Properties: 1 configuration, 2 tile size, 3 canvas size, 4 colour, then the grid's own.
    ByteBlock properties;
    append(properties, view_of(box("hvcC", view_of(tiles.front().configuration))));
    const auto size_property = [](QSize size) {
        ByteBlock body;
        append(body, std::uint32_t(size.width()), 4);
        append(body, std::uint32_t(size.height()), 4);
        return full_box("ispe", 0, 0, view_of(body));
    };
    append(properties, view_of(size_property(layout.tile)));
    const std::size_t grid_size_in_properties = properties.size();
    append(properties, view_of(size_property(canvas)));
    ByteBlock colour;
    if (layout.icc_profile.empty()) {
        append(colour, "nclx");
        append(colour, 1, 2);     // BT.709 primaries, as sRGB's
        append(colour, 13, 2);    // the sRGB curve
        append(colour, 6, 2);     // BT.601 matrix
        append(colour, 0x80, 1);  // full range
    } else {
        append(colour, "prof");
        append(colour, view_of(layout.icc_profile));
    }
    append(properties, view_of(box("colr", view_of(colour))));
    std::vector<int> grid_properties = {3, 4};
    int next_property = 5;
    if (layout.crop) {
        append(properties, view_of(clean_aperture(*layout.crop, canvas)));
        grid_properties.push_back(next_property++);
    }
    if (layout.quarters) {
        const ByteBlock quarters = {std::uint8_t(*layout.quarters & 3)};
        append(properties, view_of(box("irot", view_of(quarters))));
        grid_properties.push_back(next_property++);
    }
    if (layout.mirror_axis) {
        const ByteBlock axis = {std::uint8_t(*layout.mirror_axis & 1)};
        append(properties, view_of(box("imir", view_of(axis))));
        grid_properties.push_back(next_property++);
    }
    std::vector<std::vector<int>> associations = {grid_properties};
    associations.resize(tile_count + 1, {1, 2});
    ByteBlock iprp_body = box("ipco", view_of(properties));
    append(iprp_body, view_of(property_associations(associations)));
    const ByteBlock iprp = box("iprp", view_of(iprp_body));

    ByteBlock grid_description = {0, 0, std::uint8_t(rows - 1), std::uint8_t(columns - 1)};
    append(grid_description, std::uint32_t(canvas.width()), 2);
    append(grid_description, std::uint32_t(canvas.height()), 2);

    const auto meta_with = [&](std::size_t media_start, std::size_t* last_extent) {
        ByteBlock hdlr_body;
        append(hdlr_body, 0, 4);
        append(hdlr_body, "pict");
        append(hdlr_body, 0, 12);
        append(hdlr_body, 0, 1);
        ByteBlock pitm_body;
        append(pitm_body, 1, 2);
        ByteBlock entries;
        append(entries, tile_count + 1, 2);
        for (std::size_t item = 1; item <= tile_count + 1; ++item) {
            ByteBlock entry;
            append(entry, item, 2);
            append(entry, 0, 2);
            append(entry, item == 1 ? "grid" : "hvc1");
            append(entry, 0, 1);
            append(entries, view_of(full_box("infe", 2, item == 1 ? 0 : 1, view_of(entry))));
        }
        ByteBlock dimg_body;
        append(dimg_body, 1, 2);
        append(dimg_body, tile_count, 2);
        for (std::size_t item = 2; item <= tile_count + 1; ++item) {
            append(dimg_body, item, 2);
        }
        ByteBlock iloc_body;
        append(iloc_body, 0x4400, 2);  // 32-bit offsets and lengths, no base offset
        append(iloc_body, tile_count + 1, 2);
        append(iloc_body, 1, 2);
        append(iloc_body, 1, 2);  // in idat
        append(iloc_body, 0, 2);
        append(iloc_body, 1, 2);
        append(iloc_body, 0, 4);
        append(iloc_body, grid_description.size(), 4);
        std::size_t offset = media_start;
        for (std::size_t tile = 0; tile < tile_count; ++tile) {
            append(iloc_body, tile + 2, 2);
            append(iloc_body, 0, 2);  // in the file
            append(iloc_body, 0, 2);
            append(iloc_body, 1, 2);
            *last_extent = iloc_body.size();
            append(iloc_body, offset, 4);
            append(iloc_body, tiles[tile].data.size(), 4);
            offset += tiles[tile].data.size();
        }
        ByteBlock body;
        append(body, view_of(full_box("hdlr", 0, 0, view_of(hdlr_body))));
        append(body, view_of(full_box("pitm", 0, 0, view_of(pitm_body))));
        append(body, view_of(full_box("iinf", 0, 0, view_of(entries))));
        append(body, view_of(full_box("iref", 0, 0, view_of(box("dimg", view_of(dimg_body))))));
        append(body, view_of(iprp));
        const std::size_t iloc_at = body.size() + 12;  // its body, after version and flags
        append(body, view_of(full_box("iloc", 1, 0, view_of(iloc_body))));
        *last_extent += iloc_at;
        append(body, view_of(box("idat", view_of(grid_description))));
        return full_box("meta", 0, 0, view_of(body));
    };

    ByteBlock ftyp_body;
    append(ftyp_body, "heic");
    append(ftyp_body, 0, 4);
    append(ftyp_body, "mif1heic");
    const ByteBlock ftyp = box("ftyp", view_of(ftyp_body));
    std::size_t last_extent = 0;
    const std::size_t meta_size = meta_with(0, &last_extent).size();
    const ByteBlock meta = meta_with(ftyp.size() + meta_size + 8, &last_extent);
    ByteBlock media;
    for (const EncodedTile& tile : tiles) {
        append(media, view_of(tile.data));
    }

    HeifGridFile file;
    append(file.bytes, view_of(ftyp));
    append(file.bytes, view_of(meta));
    append(file.bytes, view_of(box("mdat", view_of(media))));
    // idat is meta's last child; the properties follow the headers of iprp and ipco; meta's
    // children start after its header, version and flags.
    file.grid_description = ftyp.size() + meta.size() - grid_description.size();
    const auto iprp_in_meta = std::search(meta.begin(), meta.end(), iprp.begin(), iprp.end());
    file.grid_image_size =
        ftyp.size() + std::size_t(iprp_in_meta - meta.begin()) + 16 + grid_size_in_properties;
    file.last_tile_extent = ftyp.size() + 12 + last_extent;
    file.tile_count = tile_count;
    return file;
}
