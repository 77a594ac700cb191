#pragma once
// Reading a HEIF file's boxes, bounds-checked throughout: the meta box's items, where their bytes
// lie, what they are derived from and the properties they are associated with. What the size
// checks and the tiled decoder both read; neither trusts a field before it has been checked.

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "text/text.h"

// Generic names (Box, Fields, Meta) for what only HEIF readers use.
namespace heif {

// Big-endian fields read one after another; a read past the end reads zero and marks the
// whole reading failed, so a caller checks once after its last field.
class Fields {
  public:
    explicit Fields(ByteView bytes) : bytes_(bytes) {}

    std::uint64_t take(std::size_t count);
    std::string_view take_type();
    ByteView take_bytes(std::uint64_t count);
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
std::optional<Box> next_box(ByteView& bytes);

// The boxes laid end to end in `bytes`, at most `most` of them; nullopt when one overruns.
std::optional<std::vector<Box>> boxes_in(ByteView bytes, std::uint64_t most = UINT64_MAX);

// The first box of `type`; nullptr when there is none.
const Box* find(const std::vector<Box>& boxes, std::string_view type);

// A full box's body after its version and flags.
struct FullBody {
    int version;
    std::uint32_t flags;
    Fields fields;
};
FullBody full_body(ByteView body);

using ItemId = std::uint32_t;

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

// Where the item's bytes lie in the file or the idat box, extent by extent, not copied; nullopt
// when an extent lies outside its source or the data is elsewhere (another file, another item).
std::optional<std::vector<ByteView>> item_pieces(const Location& location, ByteView file,
                                                 ByteView idat);

// The item's data up to its first `want` bytes, taken from the file or the idat box; nullopt
// when an extent lies outside its source or the data is elsewhere (another file, another item).
std::optional<ByteBlock> item_data(const Location& location, ByteView file, ByteView idat,
                                   std::size_t want = SIZE_MAX);

struct ImageSize {
    std::uint64_t width;
    std::uint64_t height;
    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// The first property of `type` among those associated with an item (by their index in ipco,
// counted from 1); nullptr when there is none.
const Box* property(const std::vector<Box>& ipco, const std::vector<std::uint64_t>& associated,
                    std::string_view type);

// The item's image-size property; nullopt when it has none or it does not read.
std::optional<ImageSize> image_size(const std::vector<Box>& ipco,
                                    const std::vector<std::uint64_t>& associated);

// The meta box's children and the items they describe.
struct Meta {
    // The items' types (item information entries of version 2 and 3; the older ones name no
    // type, so they cannot be images).
    std::map<ItemId, std::string_view> types;
    std::map<ItemId, Location> locations;
    std::map<ItemId, std::vector<std::uint64_t>> properties;
    // The items each derived image is made of, in their order ("dimg" references).
    std::map<ItemId, std::vector<ItemId>> derived_from;
    // The images each auxiliary image (alpha, depth) belongs to ("auxl" references).
    std::map<ItemId, std::vector<ItemId>> auxiliary_for;
    std::optional<ItemId> primary;
    std::vector<Box> ipco;
    ByteView idat;
};

// The file's meta box among its top-level boxes; only those up to it need to read (the picture
// data after it may still be arriving). nullopt when there is none or one before it overruns.
std::optional<Box> find_meta_box(ByteView file);

// nullopt when one of the boxes that describe the items does not read.
std::optional<Meta> read_meta(const Box& meta_box);

}  // namespace heif
