#pragma once
// A picture decoded straight from its file, so a photo of tens of megabytes is never held in
// memory whole: the decoders read through a C stream.

#include <QImage>
#include <cstdio>
#include <memory>

#include "platform/codepage.h"
#include "text/text.h"

// `decode(file)` with the file open for reading, closed after it returns (so the decoder's own
// objects, made inside `decode`, let go of it first); a null image when it cannot be opened.
template <typename Decode>
QImage decode_picture_file(const Text& path, Decode&& decode) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen(utf8_from_text(path).c_str(), "rb"), &std::fclose);
    if (file == nullptr) {
        return {};
    }
    return decode(file.get());
}
