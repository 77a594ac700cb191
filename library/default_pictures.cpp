#include "library/default_pictures.h"

#include <array>
#include <span>

#include "assets/builtin_pictures.h"
#include "platform/files.h"
#include "platform/log.h"
#include "text/text_ops.h"

namespace {

using BuiltInPicture = std::span<const std::uint8_t> (*)();

constexpr std::array<BuiltInPicture, 6> kSeedPictures = {
    assets::default_picture_1, assets::default_picture_2, assets::default_picture_3,
    assets::default_picture_4, assets::default_picture_5, assets::default_picture_6,
};

void show_numbered_picture(Controls& controls, const Text& program_directory, std::int32_t number) {
    controls.set_picture_from_file(Control::图片框主图,
                                   numbered_picture_path(program_directory, number));
}

}  // namespace

Text default_picture_folder(const Text& program_directory) {
    return program_directory + "/" + kDefaultPictureFolderName;
}

Text numbered_picture_path(const Text& program_directory, std::int32_t number) {
    return default_picture_folder(program_directory) + "/" + integer_to_text(number) + ".jpg";
}

void ensure_default_pictures(const Text& program_directory, Desktop& desktop) {
    const Text folder = default_picture_folder(program_directory);
    if (path_exists(folder)) {
        return;
    }
    desktop.message_box(kGuideMessage, kInfoCaption, MessageButtons::ok, MessageIcon::none);
    // A folder that cannot be made leaves nothing to seed; the guide then comes again at the
    // next press, which is the only hint the user gets that the folder is missing.
    if (const Done made = create_folder(folder); !made) {
        log_line(LogCategory::library, "default pictures: " + made.failure().describe());
        return;
    }
    // A seed picture that cannot be written is a gap the browse buttons step over.
    for (std::size_t i = 0; i < kSeedPictures.size(); ++i) {
        const Text path = numbered_picture_path(program_directory, static_cast<int>(i) + 1);
        if (const Done written = write_file_atomically(path, kSeedPictures[i]()); !written) {
            log_line(LogCategory::library, "default pictures: " + written.failure().describe());
        }
    }
}

int count_files(const Text& folder) {
    return count_non_directories(folder);
}

bool numbered_picture_missing(const Text& program_directory, std::int32_t number) {
    // The file's first byte decides, so a large photo is not read whole just to be tested.
    return bytes_to_text(read_file_start(numbered_picture_path(program_directory, number), 1))
        .empty();
}

void show_next_default_picture(Controls& controls, Desktop& desktop, const Text& program_directory,
                               std::int32_t& current_picture_index) {
    ensure_default_pictures(program_directory, desktop);
    ++current_picture_index;
    if (numbered_picture_missing(program_directory, current_picture_index)) {
        current_picture_index = 1;
    }
    show_numbered_picture(controls, program_directory, current_picture_index);
}

void show_previous_default_picture(Controls& controls, Desktop& desktop,
                                   const Text& program_directory,
                                   std::int32_t& current_picture_index) {
    ensure_default_pictures(program_directory, desktop);
    --current_picture_index;
    if (numbered_picture_missing(program_directory, current_picture_index)) {
        current_picture_index = count_files(default_picture_folder(program_directory));
    }
    show_numbered_picture(controls, program_directory, current_picture_index);
}
