// A dropped file is opened once for sniffing, decoding and filing, so all three read the same
// file even when another file is given its name meanwhile, and a big photo is looked up once.
// The openings are counted where every open of this test program passes: its own definitions of
// open and open64 come before the C library's and hand each call on to the kernel unchanged.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>

#include "assets/builtin_pictures.h"
#include "support/app_fixture.h"
#include "support/png_fixture.h"
#include "support/row_name.h"

namespace {

std::mutex watched_mutex;
std::string watched_path;
std::atomic<int> watched_openings{0};

int counted_open(const char* path, int flags, std::va_list arguments) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        mode = va_arg(arguments, mode_t);
    }
    {
        const std::lock_guard lock(watched_mutex);
        if (!watched_path.empty() && path != nullptr && watched_path == path) {
            ++watched_openings;
        }
    }
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    std::va_list arguments;
    va_start(arguments, flags);
    const int descriptor = counted_open(path, flags, arguments);
    va_end(arguments);
    return descriptor;
}

extern "C" int open64(const char* path, int flags, ...) {
    std::va_list arguments;
    va_start(arguments, flags);
    const int descriptor = counted_open(path, flags, arguments);
    va_end(arguments);
    return descriptor;
}

namespace {

namespace fs = std::filesystem;

// Counts the openings of one path while it lives.
class OpeningsOf {
  public:
    explicit OpeningsOf(const fs::path& file) {
        const std::lock_guard lock(watched_mutex);
        watched_path = file.string();
        watched_openings = 0;
    }
    ~OpeningsOf() {
        const std::lock_guard lock(watched_mutex);
        watched_path.clear();
    }
    OpeningsOf(const OpeningsOf&) = delete;
    OpeningsOf& operator=(const OpeningsOf&) = delete;

    int count() const { return watched_openings; }
};

ByteBlock bmp_picture() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return ByteBlock(data.begin(), data.end());
}

struct OneOpeningCase {
    const char* name;
    std::function<ByteBlock()> bytes;
    friend void PrintTo(const OneOpeningCase& row, std::ostream* out) { *out << row.name; }
};

// JPEG and PNG decode as they read the file; the other formats are read whole first.
const OneOpeningCase kOneOpeningCases[] = {
    {"Jpeg", [] { return block_of(assets::studio_picture()); }},
    {"Png",
     [] {
         PngFixture fixture;
         fixture.width = 300;
         fixture.height = 200;
         return make_png(fixture, [](int x, int y) { return qRgb(x % 256, y % 256, 90); });
     }},
    {"Bmp", bmp_picture},
};

class DropOpensOnce : public testing::TestWithParam<OneOpeningCase> {};

TEST_P(DropOpensOnce, ADroppedFileIsOpenedOnceToBeSniffedDecodedAndFiled) {
    AppFixture f;
    f.seed_library();
    const ByteBlock bytes = GetParam().bytes();
    const fs::path dropped = f.directory / "dropped";
    write_bytes(dropped, view_of(bytes));
    int openings = 0;
    {
        const OpeningsOf counted(dropped);
        f.drop({dropped});
        openings = counted.count();
    }
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(read_bytes(f.library_folder() / "7.jpg"), bytes);
    EXPECT_TRUE(f.main_picture_is(view_of(bytes)));
}

INSTANTIATE_TEST_SUITE_P(DropImport, DropOpensOnce, testing::ValuesIn(kOneOpeningCases), RowName());

}  // namespace
