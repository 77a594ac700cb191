#include "library/save_as_choice.h"

#include <vector>

#include "library/saved_frame_file.h"
#include "platform/files.h"
#include "platform/write_error_text.h"
#include "text/text_ops.h"

namespace {

constexpr SaveAsKind kKinds[] = {
    {{"PNG 图片", "png"}, PictureEncoding::png},
    {{"JPEG 图片", "jpg"}, PictureEncoding::jpeg},
    {{"WebP 图片", "webp"}, PictureEncoding::webp},
};

// Other names users give the same formats.
struct ExtensionAlias {
    const char* extension;
    PictureEncoding encoding;
};
constexpr ExtensionAlias kAliases[] = {{"jpeg", PictureEncoding::jpeg}};

}  // namespace

std::optional<PictureEncoding> encoding_named_by(const Text& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == Text::npos || (slash != Text::npos && dot < slash)) {
        return std::nullopt;
    }
    const Text extension = to_lower_ascii(path.substr(dot + 1));
    for (const SaveAsKind& kind : kKinds) {
        if (extension == kind.file.extension) {
            return kind.encoding;
        }
    }
    for (const ExtensionAlias& alias : kAliases) {
        if (extension == alias.extension) {
            return alias.encoding;
        }
    }
    return std::nullopt;
}

std::span<const SaveAsKind> save_as_kinds() {
    return kKinds;
}

Text proposed_save_as_name(const DateTime& now) {
    return date_time_to_text(now) + "." + kKinds[0].file.extension;
}

SaveAsTarget save_as_target(const ChosenFile& chosen) {
    if (const auto named = encoding_named_by(chosen.path)) {
        return {chosen.path, *named};
    }
    const SaveAsKind& kind = kKinds[chosen.kind < std::size(kKinds) ? chosen.kind : 0];
    return {chosen.path + "." + kind.file.extension, kind.encoding};
}

std::optional<SaveFailure> save_encoded_frame_as(const FrameEncoder& encode,
                                                 const SaveAsTarget& target) {
    const ByteBlock bytes = encode(target.encoding);
    if (bytes.empty()) {
        return SaveFailure{target.path, kFrameNotComposedReason};
    }
    if (const Done written = write_file_atomically(target.path, view_of(bytes)); !written) {
        return SaveFailure{target.path, write_error_text(written.failure().system_code)};
    }
    return std::nullopt;
}

void save_encoded_frame_as_chosen(const FrameEncoder& encode, Desktop& desktop,
                                  const DateTime& now) {
    std::vector<FileKind> kinds;
    for (const SaveAsKind& kind : kKinds) {
        kinds.push_back(kind.file);
    }
    const std::optional<ChosenFile> chosen =
        desktop.choose_file_to_save(kSaveAsTitle, proposed_save_as_name(now), kinds);
    if (!chosen) {
        return;
    }
    if (const auto failure = save_encoded_frame_as(encode, save_as_target(*chosen))) {
        desktop.message_box(save_failure_message(*failure), kSaveFailedCaption, MessageButtons::ok,
                            MessageIcon::error);
    }
}
