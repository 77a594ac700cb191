#pragma once
// "另存为…" on both systems: the kinds the desktop's save dialog offers, the file's name and
// format from the user's choice, and the file written atomically or the failure told as "保存"
// tells it. Composing and encoding the frame is each system's own (library/save_frame_as.h on
// Linux, library/windows/gdi_frame_save.h on Windows).

#include <functional>
#include <optional>
#include <span>

#include "library/save_failure.h"
#include "pictures/pixel_encoding.h"
#include "platform/desktop.h"
#include "text/date_time.h"

inline constexpr const char* kSaveAsTitle = "另存为";

struct SaveAsKind {
    FileKind file;
    PictureEncoding encoding;
};

// What the dialog offers, PNG first: lossless and read everywhere.
std::span<const SaveAsKind> save_as_kinds();

// The encoding the path's extension names (".png", ".jpg" or ".jpeg", ".webp", in any case), if
// it names one.
std::optional<PictureEncoding> encoding_named_by(const Text& path);

// The name the dialog proposes: the date-time text "保存" names its file with, as a PNG.
Text proposed_save_as_name(const DateTime& now);

struct SaveAsTarget {
    Text path;
    PictureEncoding encoding;
};

// Where and how a choice is written: a name ending in an offered kind's extension (any case,
// ".jpeg" too) is written in that kind, whatever was selected; any other name is the selected
// kind's, with its extension added.
SaveAsTarget save_as_target(const ChosenFile& chosen);

// The frame in an encoding; empty when it could not be composed or encoded.
using FrameEncoder = std::function<ByteBlock(PictureEncoding encoding)>;

// Encodes the frame as the target says and writes it atomically; the failure, if any.
std::optional<SaveFailure> save_encoded_frame_as(const FrameEncoder& encode,
                                                 const SaveAsTarget& target);

// The handler of "另存为…": asks for the file, writes it, and tells the user only when it failed,
// as "保存" tells its failures.
void save_encoded_frame_as_chosen(const FrameEncoder& encode, Desktop& desktop,
                                  const DateTime& now);
