// A picture dragged from another program onto the real program's frame, and "保存" with its
// message box answered from the keyboard: the files on disk, the frame on screen, and what the
// program asked the desktop to open.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QUrl>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "assets/builtin_pictures.h"
#include "e2e/file_drag.h"
#include "e2e/main_picture_frame.h"
#include "e2e/program_under_test.h"
#include "support/heif_fixture.h"
#include "support/row_name.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

fs::path local_path_of(std::string opened) {
    while (!opened.empty() && (opened.back() == '\n' || opened.back() == '\r')) {
        opened.pop_back();
    }
    const QString line = QString::fromStdString(opened);
    const QUrl url(line);
    return url.isLocalFile() ? fs::path(url.toLocalFile().toStdString()) : fs::path(opened);
}

// A screenshot as people hold it: the advert picture written by Qt's PNG encoder.
ByteBlock screenshot_png() {
    const std::span<const std::uint8_t> jpeg = assets::advert_picture();
    QImage picture;
    picture.loadFromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPEG");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return ByteBlock(png.begin(), png.end());
}

// A phone photo: the advert picture encoded by libheif's own encoder.
ByteBlock phone_photo_heic() {
    const std::span<const std::uint8_t> jpeg = assets::advert_picture();
    QImage picture;
    picture.loadFromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPEG");
    return heif_enc(picture, {"-q", "90"});
}

struct DroppedPicture {
    const char* name;
    const char8_t* file_name;
    ByteBlock (*bytes)();
    friend void PrintTo(const DroppedPicture& row, std::ostream* out) { *out << row.name; }
};

const DroppedPicture kDroppedPictures[] = {
    {"Photo", u8"新闻照片 1.jpg",
     [] {
         const std::span<const std::uint8_t> jpeg = assets::advert_picture();
         return ByteBlock(jpeg.begin(), jpeg.end());
     }},
    {"Screenshot", u8"截图 1.png", screenshot_png},
    {"PhonePhoto", u8"IMG_0001.HEIC", phone_photo_heic},
};

}  // namespace

class DroppedFromAnotherProgram : public ::testing::TestWithParam<DroppedPicture> {};

TEST_P(DroppedFromAnotherProgram, IsShownAndFiled) {
    const ByteBlock picture = GetParam().bytes();
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    const fs::path library = program.seed_library();
    const fs::path photo = directory.path() / GetParam().file_name;
    write_bytes(photo, view_of(picture));

    program.start_offline_and_wait_for_main_window();
    const std::string drag_end = drag_onto_frame(program, x, photo);

    const fs::path copy = library / "7.jpg";
    EXPECT_TRUE(eventually([&] { return fs::exists(copy); })) << "no copy filed as 7.jpg";
    EXPECT_EQ(read_bytes(copy), picture);

    const QImage expected = frame_with_main_picture(view_of(picture));
    const QImage before = frame_with_main_picture(assets::studio_picture());
    EXPECT_GT(picture_difference(expected, before), 10.0) << "the test cannot tell them apart";
    double difference = 0;
    eventually([&] {
        difference = picture_difference(program.frame_on_screen(), expected);
        return difference < 2.0;
    });
    EXPECT_LT(difference, 2.0) << "the dropped picture is not in the frame on screen";
    EXPECT_TRUE(drag_end.ends_with("drag ended: copied\n")) << drag_end;
}

INSTANTIATE_TEST_SUITE_P(DropAndSave, DroppedFromAnotherProgram,
                         ::testing::ValuesIn(kDroppedPictures), RowName());

TEST(DropAndSave, SaveWritesTheBmpAndOpensItAfterTheMessageIsAnswered) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    program.start_offline_and_wait_for_main_window();

    program.click(Control::按钮2);
    const XDesktop& desktop = program.desktop();
    const std::string box = desktop.find_window(utf8(u8"信息："), 30s);
    ASSERT_FALSE(box.empty()) << "no message box";
    const fs::path folder = directory.path() / u8"保存图片";
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(folder)) {
        saved.push_back(entry.path());
    }
    ASSERT_EQ(saved.size(), 1u) << "the frame is written before the message";
    EXPECT_EQ(program.opened(), "") << "nothing is opened while the message is up";

    desktop.key_into(box, "Return");

    EXPECT_TRUE(eventually([&] { return !program.opened().empty(); })) << "nothing opened";
    EXPECT_FALSE(desktop.visible(utf8(u8"信息：")));
    EXPECT_EQ(local_path_of(program.opened()), saved[0]);
    const std::string bmp = content_of(saved[0]);
    EXPECT_EQ(bmp.size(), 779454u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    const std::string name = saved[0].filename().string();
    EXPECT_TRUE(name.size() > 4 && name.substr(name.size() - 4) == ".jpg") << name;
    EXPECT_NE(name.find(utf8(u8"年")), std::string::npos) << name;
}
