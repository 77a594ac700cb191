#pragma once
// A file holding one video stream, encoded and written by FFmpeg's libraries: the part the clip
// formats coded by FFmpeg share, from opening the muxer to its trailer.

#include <string>
#include <utility>
#include <vector>

#include "pictures/video/ffmpeg_handles.h"
#include "text/text.h"

using FfmpegOptions = std::vector<std::pair<const char*, const char*>>;

struct FfmpegVideoSettings {
    const char* muxer;  // FFmpeg's name of the container
    const char* codec;  // and of the encoder
    AVPixelFormat pixel_format;
    int width;
    int height;
    FfmpegOptions codec_options;
    FfmpegOptions muxer_options;
    // The file's own fields ("title", "comment"), in UTF-8 as FFmpeg takes them.
    FfmpegOptions metadata = {};
};

class FfmpegVideoFile {
  public:
    FfmpegVideoFile() = default;
    // Ends an abandoned file too: a muxer frees what it holds only in its trailer (the GIF
    // muxer keeps the last packet until then). The caller removes the file anyway.
    ~FfmpegVideoFile();
    FfmpegVideoFile(const FfmpegVideoFile&) = delete;
    FfmpegVideoFile& operator=(const FfmpegVideoFile&) = delete;

    // Empty when the encoder runs and the file's header is written to `path` (UTF-8).
    Text open(const std::string& path, const FfmpegVideoSettings& settings);
    // Encodes `frame` (the settings' size and pixel format, its pts counting frames from 0 at 25
    // a second; null: the end) and writes every packet the encoder gives back.
    Text add(const AVFrame* frame);
    // Codes what the encoder still holds, writes the trailer and closes the file.
    Text finish();

  private:
    FfmpegOutput output_;
    AVStream* stream_ = nullptr;
    FfmpegCodec encoder_;
    FfmpegPacket packet_;
    bool trailer_due_ = false;  // the header is written and the trailer is not
};
