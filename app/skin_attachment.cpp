#include "app/skin_attachment.h"

#include "assets/skins/built_in_skins.h"
#include "platform/files.h"
#include "skin_engine/engine_file.h"

Text skin_library_path(const Text& program_directory) {
    return program_directory + "/" + kSkinLibraryName;
}

void ensure_skin_library(const Text& program_directory) {
    const Text path = skin_library_path(program_directory);
    if (path_exists(path)) {
        return;
    }
    // Written under a temporary name and renamed, so a crash or a full disk can never leave a
    // torn library behind that would stop every later start.
    if (write_file_atomically(path, skin_engine::library_file())) {
        hide_file(program_directory, kSkinLibraryName);
    }
}

Text missing_entry_message(const Text& library_name, const Text& entry_name) {
    const Text format = "无法找到指定DLL库文件“%s”中的输出命令“%s”";
    Text message;
    std::size_t from = 0;
    for (const Text* argument : {&library_name, &entry_name}) {
        const std::size_t at = format.find("%s", from);
        message += format.substr(from, at - from) + *argument;
        from = at + 2;
    }
    return message + format.substr(from);
}

SkinOutcome SkinAttacher::apply(const Text& program_directory, int skin_number) {
    ensure_skin_library(program_directory);
    if (attach_ == nullptr) {
        LoadedLibrary loaded = SharedLibrary::open(skin_library_path(program_directory));
        if (!loaded.library) {
            loaded = SharedLibrary::open(kSkinLibraryName);
        }
        auto* entry = loaded.library ? loaded.library->find_function<AttachFunction>(kSkinEntryName)
                                     : nullptr;
        if (entry == nullptr) {
            return {missing_entry_message(kSkinLibraryName, kSkinEntryName)};
        }
        library_ = std::move(loaded.library);
        attach_ = entry;
    }
    // The engine gets its own copy, released as soon as it returns; it keeps nothing of it.
    const ByteView skin = built_in_skin(skin_number);
    const ByteBlock buffer(skin.begin(), skin.end());
    attach_(buffer.empty() ? nullptr : buffer.data(), static_cast<int>(buffer.size()), "", 0, 0, 0);
    return {};
}
