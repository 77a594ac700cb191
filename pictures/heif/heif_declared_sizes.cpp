#include "pictures/heif/heif_declared_sizes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pictures/heif/av1_sequence_header.h"
#include "pictures/heif/heif_boxes.h"
#include "pictures/heif/hevc_parameter_set.h"

namespace {

using namespace heif;

// A grid's bytes: version, flags, rows and columns less one, then the canvas in fields of two
// bytes, or of four when the flags' lowest bit is set. An overlay's: version, flags, a fill
// colour of four 16-bit channels, then the canvas the same way.
std::optional<ImageSize> canvas_of(std::string_view type, ByteView data) {
    Fields fields(data);
    fields.take(1);
    const std::size_t field_size = (fields.take(1) & 1) != 0 ? 4 : 2;
    fields.take(type == "grid" ? 2 : 8);
    const ImageSize canvas{fields.take(field_size), fields.take(field_size)};
    if (fields.failed()) {
        return std::nullopt;
    }
    return canvas;
}

// The longest head of a derived image's bytes the canvas can need: an overlay's with 32-bit
// fields.
constexpr std::size_t kCanvasBytes = 2 + 8 + 2 * 4;

bool canvas_agrees(const Meta& meta, ItemId id, std::string_view type, ByteView file) {
    const auto location = meta.locations.find(id);
    if (location == meta.locations.end()) {
        return false;
    }
    const std::optional<ByteBlock> head =
        item_data(location->second, file, meta.idat, kCanvasBytes);
    if (!head) {
        return false;
    }
    const std::optional<ImageSize> canvas = canvas_of(type, view_of(*head));
    const auto associated = meta.properties.find(id);
    if (!canvas || associated == meta.properties.end()) {
        return false;
    }
    return image_size(meta.ipco, associated->second) == canvas;
}

// An encoder pads the coded picture to whole coding blocks, at most 64 samples a side, and crops
// the padding off again.
constexpr std::uint64_t kCodingBlock = 64;

// What the headers of a coded image declare: a picture size for each, or nullopt for one that
// does not read as far as its size.
using DeclaredSizes = std::vector<std::optional<CodedPictureSize>>;

// Every sequence parameter set of an HEVC-coded image: in its decoder configuration (21 bytes of
// profile and format, the NAL length size, then arrays of NAL units, each after its 16-bit
// length), and among the NAL units of its data. nullopt when the configuration does not read.
std::optional<DeclaredSizes> hevc_declared_sizes(ByteView configuration,
                                                 const std::optional<ByteBlock>& data) {
    DeclaredSizes sizes;
    const auto declare = [&](ByteView nal_unit) {
        if (is_hevc_sequence_parameter_set(nal_unit)) {
            sizes.push_back(hevc_coded_picture_size(nal_unit));
        }
    };
    Fields fields(configuration);
    fields.take(21);
    const std::size_t length_size = std::size_t(fields.take(1) & 3) + 1;
    const std::uint64_t arrays = fields.take(1);
    for (std::uint64_t array = 0; array < arrays && !fields.failed(); ++array) {
        fields.take(1);  // completeness and NAL unit type
        const std::uint64_t units = fields.take(2);
        for (std::uint64_t unit = 0; unit < units && !fields.failed(); ++unit) {
            const ByteView nal_unit = fields.take_bytes(fields.take(2));
            if (!fields.failed()) {
                declare(nal_unit);
            }
        }
    }
    if (fields.failed()) {
        return std::nullopt;
    }
    // A unit running past the end of the data never reaches the decoder.
    if (data) {
        for (Fields units(view_of(*data)); !units.rest().empty();) {
            const ByteView nal_unit = units.take_bytes(units.take(length_size));
            if (units.failed()) {
                break;
            }
            declare(nal_unit);
        }
    }
    return sizes;
}

// Every sequence header of an AV1-coded image: among the OBUs its decoder configuration carries
// after its four bytes of profile and format, and among those of its data. Only whole OBUs reach
// the decoder.
std::optional<DeclaredSizes> av1_declared_sizes(ByteView configuration,
                                                const std::optional<ByteBlock>& data) {
    if (configuration.size() < 4) {
        return std::nullopt;
    }
    DeclaredSizes sizes;
    const auto declare = [&](int type, ByteView payload) {
        if (type == kAv1SequenceHeader) {
            sizes.push_back(av1_max_frame_size(payload));
        }
    };
    for_each_obu(configuration.subspan(4), declare);
    if (data) {
        for_each_obu(view_of(*data), declare);
    }
    return sizes;
}

// A coded image (HEVC or AV1): every picture size its codec's headers declare, in its decoder
// configuration or in its data, must be no more than a coding block wider or taller than its
// image size. Data that does not lie in the file cannot reach the decoder, so only the
// configuration counts then.
bool coded_size_agrees(const Meta& meta, ItemId id, std::string_view type, ByteView file) {
    const auto associated = meta.properties.find(id);
    if (associated == meta.properties.end()) {
        return false;
    }
    const bool hevc = type == "hvc1";
    const std::optional<ImageSize> size = image_size(meta.ipco, associated->second);
    const Box* configuration = property(meta.ipco, associated->second, hevc ? "hvcC" : "av1C");
    if (!size || configuration == nullptr) {
        return false;
    }
    const auto location = meta.locations.find(id);
    const std::optional<ByteBlock> data =
        location == meta.locations.end() ? std::nullopt
                                         : item_data(location->second, file, meta.idat, SIZE_MAX);
    const std::optional<DeclaredSizes> declared =
        hevc ? hevc_declared_sizes(configuration->body, data)
             : av1_declared_sizes(configuration->body, data);
    return declared && std::all_of(declared->begin(), declared->end(), [&](const auto& coded) {
               return coded && coded->width <= size->width + kCodingBlock &&
                      coded->height <= size->height + kCodingBlock;
           });
}

}  // namespace

bool heif_declared_sizes_agree(ByteView bytes) {
    // Only the boxes up to meta need to read: the picture data after it may still be arriving.
    std::optional<Box> meta_box;
    for (ByteView rest = bytes; !rest.empty() && !meta_box;) {
        const std::optional<Box> box = next_box(rest);
        if (!box) {
            return false;
        }
        if (box->type == "meta") {
            meta_box = box;
        }
    }
    if (!meta_box) {
        return true;
    }
    const std::optional<Meta> meta = read_meta(*meta_box);
    if (!meta) {
        return false;
    }
    return std::all_of(meta->types.begin(), meta->types.end(), [&](const auto& item) {
        const auto& [id, type] = item;
        if (type == "grid" || type == "iovl") {
            return canvas_agrees(*meta, id, type, bytes);
        }
        return (type != "hvc1" && type != "av01") || coded_size_agrees(*meta, id, type, bytes);
    });
}
