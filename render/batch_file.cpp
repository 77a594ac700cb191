#include "render/batch_file.h"

#include <nlohmann/json.hpp>

#include "frame/alt_text.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "render/frame_fields.h"
#include "render/utf8_input.h"
#include "text/text_ops.h"

namespace {

Text line_error(int number, const Text& what) {
    return "第 " + integer_to_text(number) + " 行：" + what;
}

Text resolved(const Text& path, const Text& folder) {
    return is_absolute_path(path) || folder.empty() ? path : folder + "/" + path;
}

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Writes one key's value into the line; the error, if the key or its value is wrong.
// The line was checked to be UTF-8 before it was parsed, and the parser keeps it so (escapes
// included), so keys and texts convert without loss.
std::optional<Text> take_value(BatchLine& parsed, const std::string& key,
                               const nlohmann::json& value, const Text& folder) {
    const Text name = text_from_utf8(key);
    if (key == "output") {
        if (!value.is_string()) {
            return "“output”应当是文字";
        }
        const Text path = text_from_utf8(value.get_ref<const std::string&>());
        const std::optional<OutputFormat> format = output_format_for(path);
        if (!format) {
            return "无法从输出文件名“" + path +
                   "”的扩展名判断图片格式：可用 .png、.jpg、.jpeg、.webp、.bmp";
        }
        parsed.output = RenderOutput{resolved(path, folder), *format};
        return std::nullopt;
    }
    if (key == "alt") {
        if (!value.is_string()) {
            return "“alt”应当是文字";
        }
        parsed.alt_text = bounded_alt_text(value.get_ref<const std::string&>());
        return std::nullopt;
    }
    const FrameField* field = find_frame_field(key);
    if (field == nullptr) {
        return "未知的键“" + name + "”";
    }
    if (field->flag != nullptr) {
        if (!value.is_boolean()) {
            return "“" + name + "”应当是 true 或 false";
        }
        parsed.frame.*(field->flag) = value.get<bool>();
        return std::nullopt;
    }
    if (!value.is_string()) {
        return "“" + name + "”应当是文字";
    }
    const Text text = text_from_utf8(value.get_ref<const std::string&>());
    parsed.frame.*(field->value) = field->is_file ? resolved(text, folder) : text;
    return std::nullopt;
}

}  // namespace

BatchLine parse_batch_line(std::string_view line, int number, const FrameRequest& defaults,
                           const Text& folder) {
    BatchLine parsed{number, defaults, {}, {}, {}};
    if (!text_from_checked_utf8(line)) {
        parsed.error = line_error(number, "不是有效的 UTF-8 文本");
        return parsed;
    }
    // Without exceptions: a line that is no JSON is a discarded value.
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    if (!object.is_object()) {
        parsed.error = line_error(number, "不是一个 JSON 对象");
        return parsed;
    }
    for (const auto& [key, value] : object.items()) {
        if (const std::optional<Text> error = take_value(parsed, key, value, folder)) {
            parsed.error = line_error(number, *error);
            return parsed;
        }
    }
    if (!object.contains("output")) {
        parsed.error = line_error(number, "缺少“output”（要写的图片文件）");
    } else if (parsed.frame.picture && parsed.frame.picture_in_picture()) {
        parsed.error = line_error(number, "“picture”不能与“inset”、“inset-title”同时使用");
    }
    return parsed;
}

BatchFile read_batch_file(const Text& path, const FrameRequest& defaults) {
    BatchFile batch;
    if (!path_exists(path) || is_directory(path)) {
        batch.error = "批量文件“" + path + "”不存在";
        return batch;
    }
    const ByteBlock bytes = read_whole_file(path);
    if (bytes.empty()) {
        batch.error = "批量文件“" + path + "”无法读取，或者是空文件";
        return batch;
    }
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const Text folder = folder_of_path(path);
    int number = 0;
    for (std::size_t start = 0; start < content.size();) {
        const std::size_t end = std::min(content.find('\n', start), content.size());
        const std::string_view line = content.substr(start, end - start);
        ++number;
        if (!blank(line)) {
            batch.lines.push_back(parse_batch_line(line, number, defaults, folder));
        }
        start = end + 1;
    }
    return batch;
}
