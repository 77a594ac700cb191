#pragma once
// Why a picture shows nothing, told to the log (category orvanel.pictures) in one line under the
// name a person knows it by: "照片.jpg: libjpeg: Not a JPEG file: starts with 0x89 0x50". The
// checks and decoders that refuse a picture see only its bytes, so the name comes from the scope of
// the caller that has it; the first reason given in a scope is the one written, because the check
// that refuses first is the one that decided (a later one only sees the consequence).

#include <cstdint>
#include <string_view>

#include "text/text.h"

class PictureRefusalScope {
  public:
    // `name`: the file's path, or what else the picture is ("剪贴板的图片").
    explicit PictureRefusalScope(Text name);
    // Writes the reason given, unless the picture was shown after all.
    ~PictureRefusalScope();
    PictureRefusalScope(const PictureRefusalScope&) = delete;
    PictureRefusalScope& operator=(const PictureRefusalScope&) = delete;

    // The picture shows: a reason given on the way (a fast path that fell back) is no refusal.
    void shown() { shown_ = true; }

  private:
    Text name_;
    Text reason_;
    bool shown_ = false;
    PictureRefusalScope* outer_;
    friend void refuse_picture(std::string_view reason);
};

// Whether refusals are written at all: check it before making a reason costs anything.
bool picture_refusals_wanted();

// The reason the picture of this thread's innermost scope is refused. Outside a scope (a size
// looked up, a worker thread's half of a picture) nothing is written: what is not being shown to
// anyone is not refused.
void refuse_picture(std::string_view reason);

// The size guard's reason, the same words for every format.
void refuse_picture_size(std::uint64_t width, std::uint64_t height);

// The reason for bytes whose start is no format the program shows: what they start with (text, a
// video, a document's signature).
void refuse_unknown_format(ByteView bytes);
