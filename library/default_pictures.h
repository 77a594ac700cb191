#pragma once
// The folder of numbered default pictures next to the program: seeded once with the six
// built-in pictures, browsed by number with "下一张" / "上一张", wrapping at both ends.

#include <cstdint>

#include "frame/controls.h"
#include "platform/desktop.h"
#include "text/text.h"

inline constexpr const char* kDefaultPictureFolderName = "默认主图";

inline constexpr const char* kGuideMessage =
    "【本操作指南只会出现一次，请细心阅读】\r\n"
    "        默认主图是由您自己设定的，在软件根目录下【默认主图】文件夹中，按照1、2、3的数字排列"
    "即可被软件识别并自动读入，方便您日后快速编辑！";

// The folder, without a trailing separator.
Text default_picture_folder(const Text& program_directory);
// The file of that number in the folder: "<folder>/<number>.jpg", whatever the file holds.
Text numbered_picture_path(const Text& program_directory, std::int32_t number);

// When nothing of the folder's name exists yet (a file of that name counts as the folder):
// shows the guide message, makes the folder and writes the six built-in pictures as 1.jpg to
// 6.jpg.
void ensure_default_pictures(const Text& program_directory, Desktop& desktop);

// The entries of the folder that are not directories, whatever their names; 0 when it is missing.
int count_files(const Text& folder);

// A numbered picture is missing when its file cannot be read, is empty or starts with a zero
// byte: the file then reads as the empty text.
bool numbered_picture_missing(const Text& program_directory, std::int32_t number);

// The clicked handlers of "下一张" and "上一张": step `current_picture_index`, wrap when the
// number is missing ("next" to 1, "previous" to the folder's file count), and show that file in
// the main picture box (an unreadable or undecodable file leaves the box without a picture).
void show_next_default_picture(Controls& controls, Desktop& desktop, const Text& program_directory,
                               std::int32_t& current_picture_index);
void show_previous_default_picture(Controls& controls, Desktop& desktop,
                                   const Text& program_directory,
                                   std::int32_t& current_picture_index);
