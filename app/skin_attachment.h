#pragma once
// The skin step of start-up: the carried engine library is written next to the program when no
// file of its name is there, loaded at the first attach (from the program directory first) and
// kept for the rest of the run, and a built-in skin is handed to its entry point.

#include <optional>

#include "platform/result.h"
#include "platform/shared_library.h"
#include "text/text.h"

inline constexpr const char* kSkinLibraryName = "SkinH_EL.dll";
inline constexpr const char* kSkinEntryName = "SkinH_AttachRes";

// program directory + "/SkinH_EL.dll"
Text skin_library_path(const Text& program_directory);

// Writes the carried library under that path when no entry of that name exists, and lists it as
// hidden. An existing entry is used whatever it holds. The file appears complete or not at all.
void ensure_skin_library(const Text& program_directory);

// One binding to the engine: the library is loaded at the first apply and, with the address of
// its entry point, kept as long as this object lives.
class SkinAttacher {
  public:
    // Makes sure the library file exists, then calls the engine with a copy of the built-in skin
    // of that number; a number outside 1 to 58 calls it with no bytes and a count of 0. When the
    // engine or its entry point cannot be found, a `library_missing` failure whose detail is the
    // fatal error's message, word for word, for the caller to show before it ends the program.
    Done apply(const Text& program_directory, int skin_number);

  private:
    using AttachFunction = int(const unsigned char* skin, int size, const char* text, int, int,
                               int);
    std::optional<SharedLibrary> library_;
    AttachFunction* attach_ = nullptr;
};

// "无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”"
Text missing_entry_message(const Text& library_name, const Text& entry_name);
