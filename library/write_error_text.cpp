#include "library/write_error_text.h"

#include <cerrno>

#include "text/text_ops.h"

Text write_error_text(int error_number) {
    switch (error_number) {
        case EACCES:
        case EPERM:
            return "没有写入这个文件夹的权限";
        case ENOSPC:
            return "磁盘空间不足";
        case EDQUOT:
            return "超出了磁盘配额";
        case EROFS:
            return "磁盘是只读的";
        case ENOENT:
            return "文件夹不存在，也无法创建";
        case ENOTDIR:
            return "路径中有一个同名的文件挡住了文件夹";
        case EISDIR:
            return "已有一个同名的文件夹";
        case ENAMETOOLONG:
            return "文件名太长";
        case EIO:
            return "读写磁盘时出错";
        default:
            return "系统错误（错误号 " + integer_to_text(error_number) + "）";
    }
}
