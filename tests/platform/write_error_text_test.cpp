// The reason a failed save gives for each error number of the system, checked against the number
// itself: a full, read-only or over-quota disk is not at hand for a test to fail on.

#include "platform/write_error_text.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>

namespace {

struct ReasonCase {
    const char* name;
    int error_number;
    const char* reason;  // GB18030, as the message shows it
};

const ReasonCase kReasonCases[] = {
    {"PermissionDenied", EACCES, "没有写入这个文件夹的权限"},
    {"OperationNotPermitted", EPERM, "没有写入这个文件夹的权限"},
    {"DiskFull", ENOSPC, "磁盘空间不足"},
    {"QuotaExceeded", EDQUOT, "超出了磁盘配额"},
    {"ReadOnlyDisk", EROFS, "磁盘是只读的"},
    {"FolderMissing", ENOENT, "文件夹不存在，也无法创建"},
    {"FileInTheWayOfAFolder", ENOTDIR, "路径中有一个同名的文件挡住了文件夹"},
    {"FolderOfTheSameName", EISDIR, "已有一个同名的文件夹"},
    {"NameTooLong", ENAMETOOLONG, "文件名太长"},
    {"DiskError", EIO, "读写磁盘时出错"},
    {"FileSizeLimit", EFBIG, "文件超出了允许的大小"},
    {"UnknownNumberIsShownAsItIs", 9999, "系统错误（错误号 9999）"},
};

class WriteErrorText : public testing::TestWithParam<ReasonCase> {};

TEST_P(WriteErrorText, GivesTheReasonInWords) {
    const ReasonCase& c = GetParam();
    EXPECT_EQ(write_error_text(c.error_number), Text(c.reason));
}

INSTANTIATE_TEST_SUITE_P(SaveFrame, WriteErrorText, testing::ValuesIn(kReasonCases), RowName());

// A number given words later must get a row above; a number listed twice would hide its second
// row's words.
TEST(WriteErrorReasons, EveryNumberTheTableKnowsIsCheckedAndListedOnce) {
    std::set<int> seen;
    for (const WriteErrorReason& row : write_error_reasons()) {
        SCOPED_TRACE(row.error_number);
        EXPECT_TRUE(seen.insert(row.error_number).second) << "listed twice";
        EXPECT_TRUE(std::ranges::any_of(kReasonCases, [&](const ReasonCase& c) {
            return c.error_number == row.error_number;
        })) << "no row checks it";
    }
}

}  // namespace
