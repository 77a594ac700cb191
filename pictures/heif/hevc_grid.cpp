#include "pictures/heif/hevc_grid.h"

#include <algorithm>
#include <optional>
#include <string>

#include "pictures/heif/heif_boxes.h"
#include "pictures/limits.h"

namespace {

using namespace heif;

// libheif's bound on a side, kept here so that neither path takes what the other refuses.
constexpr std::uint64_t kMaxSide = 1 << 15;

Failure unserved(Text why) {
    return make_failure(FailureKind::not_a_picture, {}, std::move(why));
}

Failure hostile(Text why) {
    return make_failure(FailureKind::refused, {}, std::move(why));
}

Text size_text(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + "×" + std::to_string(height);
}

struct GridShape {
    int rows;
    int columns;
    ImageSize canvas;
};

// Version 0, flags (the lowest bit: 32-bit sizes), rows and columns less one, then the canvas.
Result<GridShape> grid_shape(const Meta& meta, ItemId grid, ByteView file) {
    const auto location = meta.locations.find(grid);
    const std::optional<ByteBlock> data = location == meta.locations.end()
                                              ? std::nullopt
                                              : item_data(location->second, file, meta.idat, 12);
    if (!data) {
        return hostile("the grid's description lies outside the file");
    }
    Fields fields(view_of(*data));
    const std::uint64_t version = fields.take(1);
    const std::size_t field_size = (fields.take(1) & 1) != 0 ? 4 : 2;
    const int rows = int(fields.take(1)) + 1;
    const int columns = int(fields.take(1)) + 1;
    const ImageSize canvas{fields.take(field_size), fields.take(field_size)};
    if (fields.failed() || version != 0) {
        return hostile("the grid's description does not read");
    }
    if (canvas.width == 0 || canvas.height == 0 || canvas.width > kMaxSide ||
        canvas.height > kMaxSide || canvas.width * canvas.height > kMaxPicturePixels) {
        return hostile("a grid of " + size_text(canvas.width, canvas.height));
    }
    return GridShape{rows, columns, canvas};
}

// The decoder configuration's fixed head: chroma format at byte 16, luma and chroma bit depths
// less eight at 17 and 18, the NAL unit length size less one at 21.
constexpr std::size_t kConfigurationHead = 23;

Result<HevcGrid> with_tiles(const Meta& meta, const GridShape& shape,
                            const std::vector<ItemId>& tiles, ByteView file) {
    if (tiles.size() != std::size_t(shape.rows) * std::size_t(shape.columns)) {
        return hostile(std::to_string(tiles.size()) + " tiles for a grid of " +
                       std::to_string(shape.rows) + " rows and " + std::to_string(shape.columns) +
                       " columns");
    }
    HevcGrid grid;
    grid.rows = shape.rows;
    grid.columns = shape.columns;
    grid.canvas = {int(shape.canvas.width), int(shape.canvas.height)};
    std::optional<ImageSize> tile_size;
    for (const ItemId tile : tiles) {
        const auto type = meta.types.find(tile);
        if (type == meta.types.end() || type->second != "hvc1") {
            return unserved("a tile that is not HEVC-coded");
        }
        const auto associated = meta.properties.find(tile);
        if (associated == meta.properties.end()) {
            return hostile("a tile without properties");
        }
        const std::vector<std::uint64_t>& properties = associated->second;
        if (property(meta.ipco, properties, "irot") != nullptr ||
            property(meta.ipco, properties, "imir") != nullptr ||
            property(meta.ipco, properties, "clap") != nullptr) {
            return unserved("a tile turned, mirrored or cropped on its own");
        }
        const std::optional<ImageSize> size = image_size(meta.ipco, properties);
        const Box* configuration = property(meta.ipco, properties, "hvcC");
        if (!size || configuration == nullptr) {
            return hostile("a tile without its size or decoder configuration");
        }
        // Each worker holds a row of tiles, so a tile is held to what a picture may be.
        if (size->width == 0 || size->height == 0 || size->width > kMaxSide ||
            size->height > kMaxSide || size->width * size->height > kMaxPicturePixels) {
            return hostile("a tile of " + size_text(size->width, size->height));
        }
        if (tile_size && *size != *tile_size) {
            return unserved("tiles of different sizes");
        }
        if (!grid.configuration.empty() &&
            !std::equal(grid.configuration.begin(), grid.configuration.end(),
                        configuration->body.begin(), configuration->body.end())) {
            return unserved("tiles with different decoder configurations");
        }
        tile_size = size;
        grid.configuration = configuration->body;
        const auto location = meta.locations.find(tile);
        std::optional<std::vector<ByteView>> pieces =
            location == meta.locations.end() ? std::nullopt
                                             : item_pieces(location->second, file, meta.idat);
        if (!pieces) {
            return hostile("a tile's bytes lie outside the file");
        }
        grid.tiles.push_back(std::move(*pieces));
    }
    // Every tile but those of the last row and column lies wholly on the canvas, and those reach
    // its edges; libheif judges any other layout.
    const ImageSize canvas = shape.canvas;
    if (tile_size->width * std::uint64_t(shape.columns) < canvas.width ||
        tile_size->height * std::uint64_t(shape.rows) < canvas.height ||
        tile_size->width * std::uint64_t(shape.columns - 1) >= canvas.width ||
        tile_size->height * std::uint64_t(shape.rows - 1) >= canvas.height) {
        return unserved("tiles of " + size_text(tile_size->width, tile_size->height) +
                        " do not make a canvas of " + size_text(canvas.width, canvas.height));
    }
    grid.tile = {int(tile_size->width), int(tile_size->height)};

    const ByteView configuration = grid.configuration;
    if (configuration.size() < kConfigurationHead) {
        return hostile("a decoder configuration too short");
    }
    if ((configuration[16] & 3) != 1 || (configuration[17] & 7) != 0 ||
        (configuration[18] & 7) != 0) {
        return unserved("tiles other than 8-bit 4:2:0");
    }
    grid.nal_length_size = (configuration[21] & 3) + 1;
    if (grid.nal_length_size == 3) {
        return unserved("NAL units after lengths of three bytes");
    }
    return grid;
}

// The auxiliary images that belong to `item` and carry its transparency.
bool has_alpha(const Meta& meta, ItemId item) {
    for (const auto& [auxiliary, owners] : meta.auxiliary_for) {
        if (std::find(owners.begin(), owners.end(), item) == owners.end()) {
            continue;
        }
        const auto associated = meta.properties.find(auxiliary);
        const Box* kind = associated == meta.properties.end()
                              ? nullptr
                              : property(meta.ipco, associated->second, "auxC");
        // A full box naming the kind by a URN; depth maps and the like are not drawn.
        const std::string_view urn =
            kind == nullptr || kind->body.size() < 4
                ? std::string_view()
                : std::string_view(reinterpret_cast<const char*>(kind->body.data() + 4),
                                   kind->body.size() - 4);
        if (urn.find("alpha") != std::string_view::npos ||
            urn.starts_with("urn:mpeg:hevc:2015:auxid:1")) {
            return true;
        }
    }
    return false;
}

// A clean aperture: width, height, horizontal and vertical offset of its centre from the
// picture's, each a fraction of two 32-bit numbers (the offsets' numerators signed). Only crops
// that fall on whole samples are taken; libheif rounds the others its own way.
Result<HeifCrop> crop_of(const Box& clap, PictureSize canvas) {
    Fields fields(clap.body);
    std::int64_t numbers[8];
    for (std::int64_t& number : numbers) {
        number = std::int64_t(fields.take(4));
    }
    numbers[4] = std::int32_t(std::uint32_t(numbers[4]));
    numbers[6] = std::int32_t(std::uint32_t(numbers[6]));
    if (fields.failed() || numbers[1] == 0 || numbers[3] == 0 || numbers[5] == 0 ||
        numbers[7] == 0) {
        return hostile("a clean aperture that does not read");
    }
    // The edge before the aperture: offset + (side - aperture) / 2, whole samples only.
    const auto edge = [](std::int64_t side, std::int64_t aperture, std::int64_t offset_n,
                         std::int64_t offset_d) -> std::optional<std::int64_t> {
        const __int128 numerator = __int128(2) * offset_n + __int128(side - aperture) * offset_d;
        const __int128 denominator = __int128(2) * offset_d;
        if (numerator % denominator != 0) {
            return std::nullopt;
        }
        return std::int64_t(numerator / denominator);
    };
    if (numbers[0] % numbers[1] != 0 || numbers[2] % numbers[3] != 0) {
        return unserved("a clean aperture of fractional size");
    }
    const std::int64_t width = numbers[0] / numbers[1];
    const std::int64_t height = numbers[2] / numbers[3];
    const std::optional<std::int64_t> left = edge(canvas.width, width, numbers[4], numbers[5]);
    const std::optional<std::int64_t> top = edge(canvas.height, height, numbers[6], numbers[7]);
    if (!left || !top) {
        return unserved("a clean aperture off whole samples");
    }
    if (width <= 0 || height <= 0 || *left < 0 || *top < 0 || *left + width > canvas.width ||
        *top + height > canvas.height) {
        return unserved("a clean aperture beyond the picture");
    }
    return HeifCrop{int(*left), int(*top), int(width), int(height)};
}

// The grid's crop, then its turn and mirroring, in the order its properties list them; a crop
// after a turn is left to libheif.
Done apply_transformations(const Meta& meta, const std::vector<std::uint64_t>& properties,
                           HevcGrid& grid) {
    grid.crop = {0, 0, grid.canvas.width, grid.canvas.height};
    for (const std::uint64_t index : properties) {
        if (index == 0 || index > meta.ipco.size()) {
            continue;
        }
        const Box& box = meta.ipco[index - 1];
        if (box.type == "clap") {
            if (!grid.orientations.empty()) {
                return unserved("a crop after a turn");
            }
            Result<HeifCrop> crop = crop_of(box, grid.canvas);
            if (!crop) {
                return crop.failure();
            }
            grid.crop = *crop;
        } else if (box.type == "irot" && !box.body.empty()) {
            // Quarter turns anticlockwise, as the Exif orientations that turn that way.
            constexpr int kTurns[] = {1, 8, 3, 6};
            grid.orientations.push_back(kTurns[box.body[0] & 3]);
        } else if (box.type == "imir" && !box.body.empty()) {
            // 0: top and bottom swap, 1: left and right, as the format's current text reads
            // the field (its first edition's "axis" read both ways) and libheif does.
            grid.orientations.push_back((box.body[0] & 1) == 0 ? 4 : 2);
        }
    }
    return {};
}

bool known_matrix(int matrix) {
    return matrix == 1 || matrix == 2 || matrix == 4 || matrix == 5 || matrix == 6 || matrix == 7 ||
           matrix == 9;
}

// The colour property of the grid, or of its first tile when the grid has none: an ICC profile
// kept as it is, or coded numbers. Coded primaries other than sRGB's are left to libheif.
Done read_colour(const Meta& meta, const std::vector<std::uint64_t>& grid_properties,
                 ItemId first_tile, HevcGrid& grid) {
    const Box* colr = property(meta.ipco, grid_properties, "colr");
    if (colr == nullptr) {
        colr = property(meta.ipco, meta.properties.at(first_tile), "colr");
    }
    if (colr == nullptr) {
        return {};
    }
    Fields fields(colr->body);
    const std::string_view type = fields.take_type();
    if (type == "prof" || type == "rICC") {
        const ByteView profile = fields.rest();
        grid.icc_profile.assign(profile.begin(), profile.end());
        return {};
    }
    if (type != "nclx") {
        return {};
    }
    const std::uint64_t primaries = fields.take(2);
    fields.take(2);  // transfer characteristics: sRGB's primaries make sRGB whatever the curve
    const int matrix = int(fields.take(2));
    const bool full_range = (fields.take(1) & 0x80) != 0;
    if (fields.failed()) {
        return hostile("a colour property that does not read");
    }
    if (primaries != 1 && primaries != 2) {
        return unserved("coded primaries other than sRGB's");
    }
    if (!known_matrix(matrix)) {
        return unserved("YUV coded with matrix " + std::to_string(matrix));
    }
    grid.coding = {matrix, full_range};
    return {};
}

}  // namespace

Result<HevcGrid> hevc_grid_of(ByteView file) {
    const std::optional<Box> meta_box = find_meta_box(file);
    const std::optional<Meta> meta = meta_box ? read_meta(*meta_box) : std::nullopt;
    if (!meta) {
        return hostile("the file's boxes do not read");
    }
    if (!meta->primary) {
        return hostile("no primary image");
    }
    const ItemId primary = *meta->primary;
    const auto type = meta->types.find(primary);
    if (type == meta->types.end() || type->second != "grid") {
        return unserved("the primary image is not a grid");
    }
    if (has_alpha(*meta, primary)) {
        return unserved("the grid has an alpha image");
    }
    const auto associated = meta->properties.find(primary);
    const auto tiles = meta->derived_from.find(primary);
    if (associated == meta->properties.end() || tiles == meta->derived_from.end() ||
        tiles->second.empty()) {
        return hostile("a grid without properties or tiles");
    }
    Result<GridShape> shape = grid_shape(*meta, primary, file);
    if (!shape) {
        return shape.failure();
    }
    if (image_size(meta->ipco, associated->second) != shape->canvas) {
        return hostile("the grid's canvas differs from its image size");
    }
    Result<HevcGrid> grid = with_tiles(*meta, *shape, tiles->second, file);
    if (!grid) {
        return grid;
    }
    if (Done transformed = apply_transformations(*meta, associated->second, *grid); !transformed) {
        return transformed.failure();
    }
    if (Done coloured = read_colour(*meta, associated->second, tiles->second.front(), *grid);
        !coloured) {
        return coloured.failure();
    }
    return grid;
}
