#pragma once
// "另存为…": the frame "保存" would write, as a real PNG, JPEG or WebP file wherever the user
// chooses in the desktop's save dialog. "保存" itself stays as it is.

#include <optional>
#include <span>

#include "frame/frame_model.h"
#include "library/save_frame.h"
#include "pictures/picture_encoding.h"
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

// Composes the frame and writes it atomically as the target says; the failure, if any.
std::optional<SaveFailure> save_frame_as(const FrameModel& frame, const SaveAsTarget& target);

// The handler of "另存为…": asks for the file, writes it, and tells the user only when it failed,
// as "保存" tells its failures.
void save_frame_as_chosen(const FrameModel& frame, Desktop& desktop, const DateTime& now);
