#pragma once
// A picture decoded straight from its file, so a photo of tens of megabytes is never held in
// memory whole: the decoders read through a C stream.

#include <cstdio>
#include <type_traits>

#include "platform/files.h"

// `decode(stream)` with a stream over the opened file from its start, closed after it returns
// (so the decoder's own objects, made inside `decode`, let go of it first); what `decode` returns
// for no picture (a null image, no pixels) when no stream can be made.
template <typename Decode>
auto decode_picture_file(const ReadableFile& file, Decode&& decode)
    -> std::invoke_result_t<Decode, std::FILE*> {
    const FileStream stream = file.stream();
    if (stream == nullptr) {
        return {};
    }
    return decode(stream.get());
}
