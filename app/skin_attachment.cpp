#include "app/skin_attachment.h"

#include "assets/skins/built_in_skins.h"
#include "platform/files.h"
#include "platform/log.h"
#include "skin_engine/engine_file.h"

namespace {

void log_not_loaded(const Failure& failure) {
    log_line(LogCategory::skin, "skin engine: " + library_not_loaded(failure));
}

// The engine from the program directory, else wherever the system's loader finds it by its name;
// each place that fails is logged in the loader's words, which the fatal message leaves out.
Result<SharedLibrary> open_engine(const Text& program_directory) {
    Result<SharedLibrary> engine = SharedLibrary::open(skin_library_path(program_directory));
    if (!engine) {
        log_not_loaded(engine.failure());
        engine = SharedLibrary::open(kSkinLibraryName);
        if (!engine) {
            log_not_loaded(engine.failure());
        }
    }
    return engine;
}

}  // namespace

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
    const Done written = write_file_atomically(path, skin_engine::library_file());
    if (!written) {
        // The attach that follows names the missing library; this says why it is missing.
        log_line(LogCategory::skin, "engine: " + written.failure().describe());
        return;
    }
    hide_file(program_directory, kSkinLibraryName);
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

Done SkinAttacher::apply(const Text& program_directory, int skin_number) {
    ensure_skin_library(program_directory);
    if (attach_ == nullptr) {
        Result<SharedLibrary> engine = open_engine(program_directory);
        auto* entry = engine ? engine->find_function<AttachFunction>(kSkinEntryName) : nullptr;
        if (entry == nullptr) {
            Failure failure = make_failure(FailureKind::library_missing, kSkinLibraryName,
                                           missing_entry_message(kSkinLibraryName, kSkinEntryName));
            log_line(LogCategory::skin, "skin engine: " + failure.detail);
            return failure;
        }
        library_ = std::move(engine).value();
        attach_ = entry;
    }
    // The engine gets its own copy, released as soon as it returns; it keeps nothing of it.
    const ByteView skin = built_in_skin(skin_number);
    const ByteBlock buffer(skin.begin(), skin.end());
    attach_(buffer.empty() ? nullptr : buffer.data(), static_cast<int>(buffer.size()), "", 0, 0, 0);
    return {};
}
