#pragma once
// The picture size a video codec's own headers declare, in samples: what its decoder allocates
// for, whatever the container says the image is.

#include <cstdint>

struct CodedPictureSize {
    std::uint64_t width;
    std::uint64_t height;
    friend bool operator==(const CodedPictureSize&, const CodedPictureSize&) = default;
};
