/*
 * Parses HEIF boxes (ISO base media file format) from a byte buffer into views. Fields reads
 * big-endian fields with a sticky failure flag. next_box and boxes_in split bytes into typed
 * boxes. read_meta takes apart a meta box found by find_meta_box into item types, locations, dimg
 * and auxl references, the primary item and property associations. item_pieces and item_data
 * resolve a Location to bytes of the file or idat, while property and image_size look up an item's
 * ipco boxes. Every Box, type string and piece is a view into the input, so the input bytes must
 * outlive what is returned.
 */
#include "pictures/heif/heif_boxes.h"

#include <algorithm>

namespace heif {

// A short read sets failed_ and moves to the end, so every later read of one byte or more also
// fails and returns 0. Callers can therefore read on and check failed() once. Bytes 01 02 read as
// 0x0102.
std::uint64_t Fields::take(std::size_t count) {
    // The test is written as count against the bytes remaining, so at_ + count is never computed
    // and cannot wrap.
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

std::string_view Fields::take_type() {
    if (4 > bytes_.size() - at_) {
        failed_ = true;
        at_ = bytes_.size();
        return {};
    }
    // The type is a view of the four bytes in place, not a copy.
    const auto* type = reinterpret_cast<const char*>(bytes_.data() + at_);
    at_ += 4;
    return {type, 4};
}

ByteView Fields::take_bytes(std::uint64_t count) {
    if (count > bytes_.size() - at_) {
        failed_ = true;
        at_ = bytes_.size();
        return {};
    }
    const ByteView taken = bytes_.subspan(at_, std::size_t(count));
    at_ += std::size_t(count);
    return taken;
}

std::optional<Box> next_box(ByteView& bytes) {
    Fields fields(bytes);
    // The 32-bit size includes the header. A size of 1 means a 64-bit size follows the type, and a
    // size of 0 means the box runs to the end of `bytes`.
    std::uint64_t size = fields.take(4);
    const std::string_view type = fields.take_type();
    std::size_t header = 8;
    if (size == 1) {
        size = fields.take(8);
        header = 16;
    } else if (size == 0) {
        size = bytes.size();
    }
    // Requiring size to be at least the header keeps the body length from going negative, and
    // requiring it to be at most the bytes left keeps the box inside them. Example: size 16 with
    // type "ispe" gives an 8-byte body. On failure, `bytes` is left where it was.
    if (fields.failed() || size < header || size > bytes.size()) {
        return std::nullopt;
    }
    const Box box{type, bytes.subspan(header, std::size_t(size) - header)};
    // The caller's view advances past the box, ready for the next one.
    bytes = bytes.subspan(std::size_t(size));
    return box;
}

std::optional<std::vector<Box>> boxes_in(ByteView bytes, std::uint64_t most) {
    std::vector<Box> boxes;
    // Reading stops after `most` boxes without error and leaves the rest unread. Any malformed box
    // before that point fails the whole list.
    while (!bytes.empty() && boxes.size() < most) {
        const std::optional<Box> box = next_box(bytes);
        if (!box) {
            return std::nullopt;
        }
        boxes.push_back(*box);
    }
    return boxes;
}

// Returns the first match. The pointer points into `boxes` and is valid only while that vector is
// unchanged.
const Box* find(const std::vector<Box>& boxes, std::string_view type) {
    const auto found =
        std::find_if(boxes.begin(), boxes.end(), [&](const Box& box) { return box.type == type; });
    return found == boxes.end() ? nullptr : &*found;
}

FullBody full_body(ByteView body) {
    Fields fields(body);
    // The version is 1 byte and the flags are 24 bits. The returned fields start after these 4
    // bytes and carry any failure from a body that is too short.
    const int version = int(fields.take(1));
    const auto flags = std::uint32_t(fields.take(3));
    return {version, flags, fields};
}

namespace {

std::optional<std::map<ItemId, std::string_view>> item_types(const Box* iinf) {
    std::map<ItemId, std::string_view> types;
    if (iinf == nullptr) {
        return types;
    }
    FullBody iinf_body = full_body(iinf->body);
    // Version 0 has a 16-bit count and later versions a 32-bit one. The count also caps how many
    // entry boxes are read.
    const std::uint64_t entry_count = iinf_body.fields.take(iinf_body.version == 0 ? 2 : 4);
    const std::optional<std::vector<Box>> entries = boxes_in(iinf_body.fields.rest(), entry_count);
    if (iinf_body.fields.failed() || !entries) {
        return std::nullopt;
    }
    for (const Box& entry : *entries) {
        FullBody infe = full_body(entry.body);
        // infe versions before 2 carry no item type, so they are skipped, as are boxes other than
        // infe.
        if (entry.type != "infe" || infe.version < 2) {
            continue;
        }
        const auto id = ItemId(infe.fields.take(infe.version == 2 ? 2 : 4));
        infe.fields.take(2);  // protection index
        const std::string_view type = infe.fields.take_type();
        if (infe.fields.failed()) {
            return std::nullopt;
        }
        // A repeated item id overwrites the earlier type.
        types[id] = type;
    }
    return types;
}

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
    // The 16 bits hold four 4-bit sizes in bytes. For example, 0x4400 gives 4-byte offsets and
    // lengths, with no base offset and no index. In version 0 the low nibble is not an index size
    // and is ignored.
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
            // The method is the low 4 bits of a 16-bit field.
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
            // take(0) reads nothing and returns 0, so fields with a size of 0 read as zero without
            // consuming bytes.
            fields.take(index_size);
            const std::uint64_t offset = fields.take(offset_size);
            location.extents.push_back({offset, fields.take(length_size)});
        }
        // A repeated item id replaces the earlier location.
        locations[id] = std::move(location);
    }
    // Any short read fails the whole box, rather than keeping the locations read so far.
    if (fields.failed()) {
        return std::nullopt;
    }
    return locations;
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
                // Flag bit 1 selects 16-bit association entries. The top bit of each entry is the
                // essential flag, and the mask leaves the property index. For example, the 8-bit
                // entry 0x83 gives index 3.
                const bool wide = (body.flags & 1) != 0;
                const std::uint64_t mask = wide ? 0x7FFF : 0x7F;
                // Entries for the same item, within one ipma or across several, append to its
                // list.
                properties[id].push_back(fields.take(wide ? 2 : 1) & mask);
            }
        }
        if (fields.failed()) {
            return std::nullopt;
        }
    }
    return properties;
}

// The items each item refers to by references of `type`: a full box of single-type references,
// each the referring item, a count and the referred items, in 16-bit fields (32-bit from
// version 1).
std::optional<std::map<ItemId, std::vector<ItemId>>> references_of(const Box* iref,
                                                                   std::string_view type) {
    std::map<ItemId, std::vector<ItemId>> derived;
    if (iref == nullptr) {
        return derived;
    }
    FullBody body = full_body(iref->body);
    const std::size_t id_size = body.version == 0 ? 2 : 4;
    const std::optional<std::vector<Box>> references = boxes_in(body.fields.rest());
    if (body.fields.failed() || !references) {
        return std::nullopt;
    }
    for (const Box& reference : *references) {
        if (reference.type != type) {
            continue;
        }
        Fields fields(reference.body);
        const auto from = ItemId(fields.take(id_size));
        const std::uint64_t count = fields.take(2);
        // This creates an entry for `from` even when the count is 0. Several references of one
        // type from the same item append to one list.
        std::vector<ItemId>& to = derived[from];
        for (std::uint64_t i = 0; i < count && !fields.failed(); ++i) {
            to.push_back(ItemId(fields.take(id_size)));
        }
        if (fields.failed()) {
            return std::nullopt;
        }
    }
    return derived;
}

std::optional<ItemId> primary_item(const Box* pitm) {
    if (pitm == nullptr) {
        return std::nullopt;
    }
    FullBody body = full_body(pitm->body);
    // Version 0 stores a 16-bit id and later versions a 32-bit one.
    const auto id = ItemId(body.fields.take(body.version == 0 ? 2 : 4));
    return body.fields.failed() ? std::nullopt : std::optional<ItemId>(id);
}
}  // namespace

std::optional<std::vector<ByteView>> item_pieces(const Location& location, ByteView file,
                                                 ByteView idat) {
    // Only data in this file (reference index 0) is resolved, with method 0 (offsets into the
    // file) or method 1 (offsets into idat).
    if (location.data_reference_index != 0 || location.construction_method > 1) {
        return std::nullopt;
    }
    const ByteView source = location.construction_method == 0 ? file : idat;
    std::vector<ByteView> pieces;
    for (const Extent& extent : location.extents) {
        // These two comparisons check that base plus offset does not exceed the size without
        // computing a sum that could wrap.
        if (location.base_offset > source.size() ||
            extent.offset > source.size() - location.base_offset) {
            return std::nullopt;
        }
        const std::size_t start = std::size_t(location.base_offset + extent.offset);
        const std::size_t available = source.size() - start;
        if (extent.length > available) {
            return std::nullopt;
        }
        pieces.push_back(
            source.subspan(start, extent.length == 0 ? available : std::size_t(extent.length)));
    }
    return pieces;
}

std::optional<ByteBlock> item_data(const Location& location, ByteView file, ByteView idat,
                                   std::size_t want) {
    const std::optional<std::vector<ByteView>> pieces = item_pieces(location, file, idat);
    if (!pieces) {
        return std::nullopt;
    }
    ByteBlock head;
    for (const ByteView piece : *pieces) {
        // head never grows past `want`, so this subtraction cannot wrap. Once head is full, each
        // remaining piece adds nothing.
        const std::size_t taken = std::min(piece.size(), want - head.size());
        head.insert(head.end(), piece.begin(), piece.begin() + std::ptrdiff_t(taken));
    }
    return head;
}

const Box* property(const std::vector<Box>& ipco, const std::vector<std::uint64_t>& associated,
                    std::string_view type) {
    for (const std::uint64_t index : associated) {
        // Indices count from 1. Index 0 means no property, and an index past the end of ipco is
        // ignored. The first associated box of the requested type wins.
        if (index != 0 && index <= ipco.size() && ipco[index - 1].type == type) {
            return &ipco[index - 1];
        }
    }
    return nullptr;
}

std::optional<ImageSize> image_size(const std::vector<Box>& ipco,
                                    const std::vector<std::uint64_t>& associated) {
    const Box* ispe = property(ipco, associated, "ispe");
    if (ispe == nullptr) {
        return std::nullopt;
    }
    FullBody body = full_body(ispe->body);
    // A braced initializer is evaluated left to right, so the first 32-bit field is the width and
    // the second the height.
    const ImageSize size{body.fields.take(4), body.fields.take(4)};
    return body.fields.failed() ? std::nullopt : std::optional<ImageSize>(size);
}

std::optional<Box> find_meta_box(ByteView file) {
    // Only top-level boxes are searched. A malformed box before meta ends the search with nullopt.
    for (ByteView rest = file; !rest.empty();) {
        const std::optional<Box> box = next_box(rest);
        if (!box) {
            return std::nullopt;
        }
        if (box->type == "meta") {
            return box;
        }
    }
    return std::nullopt;
}

std::optional<Meta> read_meta(const Box& meta_box) {
    // meta is a full box, so its children start after the version and flags.
    const std::optional<std::vector<Box>> children =
        boxes_in(full_body(meta_box.body).fields.rest());
    if (meta_box.body.size() < 4 || !children) {
        return std::nullopt;
    }
    Meta meta;
    if (const Box* idat = find(*children, "idat")) {
        meta.idat = idat->body;
    }
    // A missing iinf, iloc or iref yields an empty map, not a failure.
    std::optional<std::map<ItemId, std::string_view>> types = item_types(find(*children, "iinf"));
    std::optional<std::map<ItemId, Location>> locations = item_locations(find(*children, "iloc"));
    const Box* iref = find(*children, "iref");
    std::optional<std::map<ItemId, std::vector<ItemId>>> derived = references_of(iref, "dimg");
    std::optional<std::map<ItemId, std::vector<ItemId>>> auxiliary = references_of(iref, "auxl");
    const Box* pitm = find(*children, "pitm");
    meta.primary = primary_item(pitm);
    // If pitm is absent, `primary` is left empty. If pitm is present but unreadable, the whole
    // read fails.
    if (!types || !locations || !derived || !auxiliary || (pitm != nullptr && !meta.primary)) {
        return std::nullopt;
    }
    meta.types = std::move(*types);
    meta.locations = std::move(*locations);
    meta.derived_from = std::move(*derived);
    meta.auxiliary_for = std::move(*auxiliary);
    const Box* iprp = find(*children, "iprp");
    // Without iprp, `properties` and `ipco` stay empty.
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

}  // namespace heif
