#include "platform/result.h"

#include "platform/write_error_text.h"

namespace {

// The words of a failure without a code or a library's own message.
const char* kind_text(FailureKind kind) {
    switch (kind) {
        case FailureKind::not_found:
            return "找不到文件";
        case FailureKind::unreadable:
            return "无法读取";
        case FailureKind::unwritable:
            return "无法写入";
        case FailureKind::not_a_picture:
            return "不是能显示的图片";
        case FailureKind::refused:
            return "图片被拒绝";
        case FailureKind::library_missing:
            return "缺少所需的库";
        case FailureKind::system:
            break;
    }
    return "系统错误";
}

}  // namespace

Text Failure::describe() const {
    Text reason = kind_text(kind);
    if (!detail.empty()) {
        reason += "（" + detail + "）";
    } else if (system_code != 0) {
        reason = write_error_text(system_code);
    }
    return file.empty() ? reason : file + "：" + reason;
}
