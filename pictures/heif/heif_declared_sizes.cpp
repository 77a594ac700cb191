#include "pictures/heif/heif_declared_sizes.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "pictures/heif/av1_sequence_header.h"
#include "pictures/heif/hevc_parameter_set.h"

namespace {

// Big-endian fields read one after another; a read past the end reads zero and marks the
// whole reading failed, so a caller checks once after its last field.
class Fields {
  public:
    explicit Fields(ByteView bytes) : bytes_(bytes) {}

    std::uint64_t take(std::size_t count) {
        if (count > bytes_.size() - at_) {
            failed_ = true;
            at_ = bytes_.size();
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            value = value << 8 | bytes_[at_++];
        }
        return value;
    }
    std::string_view take_type() {
        if (4 > bytes_.size() - at_) {
            failed_ = true;
            at_ = bytes_.size();
            return {};
        }
        const auto* type = reinterpret_cast<const char*>(bytes_.data() + at_);
        at_ += 4;
        return {type, 4};
    }
    ByteView take_bytes(std::uint64_t count) {
        if (count > bytes_.size() - at_) {
            failed_ = true;
            at_ = bytes_.size();
            return {};
        }
        const ByteView taken = bytes_.subspan(at_, std::size_t(count));
        at_ += std::size_t(count);
        return taken;
    }
    ByteView rest() const { return bytes_.subspan(at_); }
    bool failed() const { return failed_; }

  private:
    ByteView bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

struct Box {
    std::string_view type;
    ByteView body;
};

// The box at the start of `bytes`, which then start after it; nullopt when it overruns them or
// is shorter than its own header.
std::optional<Box> next_box(ByteView& bytes) {
    Fields fields(bytes);
    std::uint64_t size = fields.take(4);
    const std::string_view type = fields.take_type();
    std::size_t header = 8;
    if (size == 1) {
        size = fields.take(8);
        header = 16;
    } else if (size == 0) {
        size = bytes.size();
    }
    if (fields.failed() || size < header || size > bytes.size()) {
        return std::nullopt;
    }
    const Box box{type, bytes.subspan(header, std::size_t(size) - header)};
    bytes = bytes.subspan(std::size_t(size));
    return box;
}

// The boxes laid end to end in `bytes`, at most `most` of them; nullopt when one overruns.
std::optional<std::vector<Box>> boxes_in(ByteView bytes, std::uint64_t most = UINT64_MAX) {
    std::vector<Box> boxes;
    while (!bytes.empty() && boxes.size() < most) {
        const std::optional<Box> box = next_box(bytes);
        if (!box) {
            return std::nullopt;
        }
        boxes.push_back(*box);
    }
    return boxes;
}

const Box* find(const std::vector<Box>& boxes, std::string_view type) {
    const auto found =
        std::find_if(boxes.begin(), boxes.end(), [&](const Box& box) { return box.type == type; });
    return found == boxes.end() ? nullptr : &*found;
}

// A full box's body after its version and flags.
struct FullBody {
    int version;
    std::uint32_t flags;
    Fields fields;
};

FullBody full_body(ByteView body) {
    Fields fields(body);
    const int version = int(fields.take(1));
    const auto flags = std::uint32_t(fields.take(3));
    return {version, flags, fields};
}

using ItemId = std::uint32_t;

// The derived items' types (item information entries of version 2 and 3; the older ones name
// no type, so they cannot be derived images).
std::optional<std::map<ItemId, std::string_view>> item_types(const Box* iinf) {
    std::map<ItemId, std::string_view> types;
    if (iinf == nullptr) {
        return types;
    }
    FullBody iinf_body = full_body(iinf->body);
    const std::uint64_t entry_count = iinf_body.fields.take(iinf_body.version == 0 ? 2 : 4);
    const std::optional<std::vector<Box>> entries = boxes_in(iinf_body.fields.rest(), entry_count);
    if (iinf_body.fields.failed() || !entries) {
        return std::nullopt;
    }
    for (const Box& entry : *entries) {
        FullBody infe = full_body(entry.body);
        if (entry.type != "infe" || infe.version < 2) {
            continue;
        }
        const auto id = ItemId(infe.fields.take(infe.version == 2 ? 2 : 4));
        infe.fields.take(2);  // protection index
        const std::string_view type = infe.fields.take_type();
        if (infe.fields.failed()) {
            return std::nullopt;
        }
        types[id] = type;
    }
    return types;
}

struct Extent {
    std::uint64_t offset;
    std::uint64_t length;  // 0: to the end of the source
};

struct Location {
    int construction_method;  // 0: offsets into the file, 1: into the idat box
    std::uint64_t data_reference_index;
    std::uint64_t base_offset;
    std::vector<Extent> extents;
};

bool valid_field_size(std::uint64_t size) {
    return size == 0 || size == 4 || size == 8;
}

std::optional<std::map<ItemId, Location>> item_locations(const Box* iloc) {
    std::map<ItemId, Location> locations;
    if (iloc == nullptr) {
        return locations;
    }
    FullBody body = full_body(iloc->body);
    Fields& fields = body.fields;
    const std::uint64_t sizes = fields.take(2);
    const std::uint64_t offset_size = sizes >> 12;
    const std::uint64_t length_size = sizes >> 8 & 15;
    const std::uint64_t base_offset_size = sizes >> 4 & 15;
    const std::uint64_t index_size = body.version == 0 ? 0 : sizes & 15;
    if (body.version > 2 || !valid_field_size(offset_size) || !valid_field_size(length_size) ||
        !valid_field_size(base_offset_size) || !valid_field_size(index_size)) {
        return std::nullopt;
    }
    const std::uint64_t item_count = fields.take(body.version < 2 ? 2 : 4);
    for (std::uint64_t item = 0; item < item_count && !fields.failed(); ++item) {
        const auto id = ItemId(fields.take(body.version < 2 ? 2 : 4));
        Location location{};
        if (body.version > 0) {
            location.construction_method = int(fields.take(2) & 15);
        }
        location.data_reference_index = fields.take(2);
        location.base_offset = fields.take(base_offset_size);
        const std::uint64_t extent_count = fields.take(2);
        // Extents of no bytes at all would let a few bytes of box repeat a source endlessly.
        if (offset_size + length_size + index_size == 0 && extent_count > 1) {
            return std::nullopt;
        }
        for (std::uint64_t extent = 0; extent < extent_count && !fields.failed(); ++extent) {
            fields.take(index_size);
            const std::uint64_t offset = fields.take(offset_size);
            location.extents.push_back({offset, fields.take(length_size)});
        }
        locations[id] = std::move(location);
    }
    if (fields.failed()) {
        return std::nullopt;
    }
    return locations;
}

// The item's data up to its first `want` bytes, taken from the file or the idat box; nullopt
// when an extent lies outside its source or the data is elsewhere (another file, another item).
std::optional<ByteBlock> item_data(const Location& location, ByteView file, ByteView idat,
                                   std::size_t want) {
    if (location.data_reference_index != 0 || location.construction_method > 1) {
        return std::nullopt;
    }
    const ByteView source = location.construction_method == 0 ? file : idat;
    ByteBlock head;
    for (const Extent& extent : location.extents) {
        if (location.base_offset > source.size() ||
            extent.offset > source.size() - location.base_offset) {
            return std::nullopt;
        }
        const std::size_t start = std::size_t(location.base_offset + extent.offset);
        const std::size_t available = source.size() - start;
        if (extent.length > available) {
            return std::nullopt;
        }
        const std::size_t length = extent.length == 0 ? available : std::size_t(extent.length);
        const std::size_t taken = std::min(length, want - head.size());
        head.insert(head.end(), source.begin() + std::ptrdiff_t(start),
                    source.begin() + std::ptrdiff_t(start + taken));
    }
    return head;
}

struct Canvas {
    std::uint64_t width;
    std::uint64_t height;
    friend bool operator==(const Canvas&, const Canvas&) = default;
};

// A grid's bytes: version, flags, rows and columns less one, then the canvas in fields of two
// bytes, or of four when the flags' lowest bit is set. An overlay's: version, flags, a fill
// colour of four 16-bit channels, then the canvas the same way.
std::optional<Canvas> canvas_of(std::string_view type, ByteView data) {
    Fields fields(data);
    fields.take(1);
    const std::size_t field_size = (fields.take(1) & 1) != 0 ? 4 : 2;
    fields.take(type == "grid" ? 2 : 8);
    const Canvas canvas{fields.take(field_size), fields.take(field_size)};
    if (fields.failed()) {
        return std::nullopt;
    }
    return canvas;
}

// The property boxes each item is associated with, by their index in ipco (counted from 1).
std::optional<std::map<ItemId, std::vector<std::uint64_t>>> item_properties(
    const std::vector<Box>& iprp_children) {
    std::map<ItemId, std::vector<std::uint64_t>> properties;
    for (const Box& box : iprp_children) {
        if (box.type != "ipma") {
            continue;
        }
        FullBody body = full_body(box.body);
        Fields& fields = body.fields;
        const std::uint64_t entry_count = fields.take(4);
        for (std::uint64_t entry = 0; entry < entry_count && !fields.failed(); ++entry) {
            const auto id = ItemId(fields.take(body.version < 1 ? 2 : 4));
            const std::uint64_t association_count = fields.take(1);
            for (std::uint64_t i = 0; i < association_count && !fields.failed(); ++i) {
                const bool wide = (body.flags & 1) != 0;
                const std::uint64_t mask = wide ? 0x7FFF : 0x7F;
                properties[id].push_back(fields.take(wide ? 2 : 1) & mask);
            }
        }
        if (fields.failed()) {
            return std::nullopt;
        }
    }
    return properties;
}

// The first property of `type` among those associated with an item; nullptr when there is none.
const Box* property(const std::vector<Box>& ipco, const std::vector<std::uint64_t>& associated,
                    std::string_view type) {
    for (const std::uint64_t index : associated) {
        if (index != 0 && index <= ipco.size() && ipco[index - 1].type == type) {
            return &ipco[index - 1];
        }
    }
    return nullptr;
}

std::optional<Canvas> image_size(const std::vector<Box>& ipco,
                                 const std::vector<std::uint64_t>& associated) {
    const Box* ispe = property(ipco, associated, "ispe");
    if (ispe == nullptr) {
        return std::nullopt;
    }
    FullBody body = full_body(ispe->body);
    const Canvas size{body.fields.take(4), body.fields.take(4)};
    return body.fields.failed() ? std::nullopt : std::optional<Canvas>(size);
}

// The meta box's children and the properties they describe, as far as the sizes need them.
struct Meta {
    std::map<ItemId, std::string_view> types;
    std::map<ItemId, Location> locations;
    std::map<ItemId, std::vector<std::uint64_t>> properties;
    std::vector<Box> ipco;
    ByteView idat;
};

std::optional<Meta> read_meta(const Box& meta_box) {
    const std::optional<std::vector<Box>> children =
        boxes_in(full_body(meta_box.body).fields.rest());
    if (meta_box.body.size() < 4 || !children) {
        return std::nullopt;
    }
    Meta meta;
    if (const Box* idat = find(*children, "idat")) {
        meta.idat = idat->body;
    }
    std::optional<std::map<ItemId, std::string_view>> types = item_types(find(*children, "iinf"));
    std::optional<std::map<ItemId, Location>> locations = item_locations(find(*children, "iloc"));
    if (!types || !locations) {
        return std::nullopt;
    }
    meta.types = std::move(*types);
    meta.locations = std::move(*locations);
    const Box* iprp = find(*children, "iprp");
    if (iprp == nullptr) {
        return meta;
    }
    const std::optional<std::vector<Box>> iprp_children = boxes_in(iprp->body);
    if (!iprp_children) {
        return std::nullopt;
    }
    std::optional<std::map<ItemId, std::vector<std::uint64_t>>> properties =
        item_properties(*iprp_children);
    const Box* ipco = find(*iprp_children, "ipco");
    std::optional<std::vector<Box>> ipco_children =
        ipco == nullptr ? std::vector<Box>{} : boxes_in(ipco->body);
    if (!properties || !ipco_children) {
        return std::nullopt;
    }
    meta.properties = std::move(*properties);
    meta.ipco = std::move(*ipco_children);
    return meta;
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
    const std::optional<Canvas> canvas = canvas_of(type, view_of(*head));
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
    const std::optional<Canvas> size = image_size(meta.ipco, associated->second);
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
