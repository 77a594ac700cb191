#include "render/file_extension.h"

#include "text/text_ops.h"

Text lower_extension_of(std::string_view path) {
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.rfind('.');
    // A name that is nothing but its extension names no file.
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return to_lower_ascii(Text(name.substr(dot + 1)));
}
