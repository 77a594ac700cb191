#include "platform/write_error_text.h"

#include <algorithm>
#include <cerrno>

#include "text/text_ops.h"

namespace {

constexpr WriteErrorReason kReasons[] = {
    {EACCES, "没有写入这个文件夹的权限"},
    {EPERM, "没有写入这个文件夹的权限"},
    {ENOSPC, "磁盘空间不足"},
#ifdef EDQUOT  // Windows has none: its quota error reads as a full disk there
    {EDQUOT, "超出了磁盘配额"},
#endif
    {EROFS, "磁盘是只读的"},
    {ENOENT, "文件夹不存在，也无法创建"},
    {ENOTDIR, "路径中有一个同名的文件挡住了文件夹"},
    {EISDIR, "已有一个同名的文件夹"},
    {ENAMETOOLONG, "文件名太长"},
    {EIO, "读写磁盘时出错"},
    {EFBIG, "文件超出了允许的大小"},
};

}  // namespace

std::span<const WriteErrorReason> write_error_reasons() {
    return kReasons;
}

Text failed_write_message(const Text& headline, const Text& path, const Text& reason) {
    return headline + "\r\n\r\n文件：" + path + "\r\n原因：" + reason;
}

Text write_error_text(int error_number) {
    const auto row = std::ranges::find(kReasons, error_number, &WriteErrorReason::error_number);
    if (row != std::end(kReasons)) {
        return row->reason;
    }
    return "系统错误（错误号 " + integer_to_text(error_number) + "）";
}
