// Two copies of the real program in one program directory, each on a display of its own, dropping
// and saving at the same moment: each new number and each saved name is claimed in one step, so
// every picture is filed once under its own number and every save is a file of its own.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <thread>

#include "assets/builtin_pictures.h"
#include "e2e/file_drag.h"
#include "e2e/program_under_test.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kSeededPictures = 6;

// Drags `first_file` onto the first program and `second_file` onto the second, hand in hand:
// every step of one followed at once by the same step of the other, the buttons let go together.
void drop_on_both(ProgramUnderTest& first, const XSession& first_display,
                  const fs::path& first_file, ProgramUnderTest& second,
                  const XSession& second_display, const fs::path& second_file) {
    const FileDrag one(first, first_display, first_file, first_file.string() + ".log");
    const FileDrag other(second, second_display, second_file, second_file.string() + ".log");
    one.press();
    other.press();
    for (int step = 1; step <= FileDrag::kSteps; ++step) {
        one.move(step);
        other.move(step);
        std::this_thread::sleep_for(30ms);
    }
    one.hover();
    other.hover();
    EXPECT_TRUE(one.accepted()) << first_file << ": the first program did not take the drag";
    EXPECT_TRUE(other.accepted()) << second_file << ": the second program did not take the drag";
    one.release();
    other.release();
    // The sources live until their drags have ended.
    EXPECT_TRUE(one.ended()) << first_file << ": the drag on the first program did not end";
    EXPECT_TRUE(other.ended()) << second_file << ": the drag on the second program did not end";
    EXPECT_NE(content_of(first_file.string() + ".log").find("copied"), std::string::npos)
        << content_of(first_file.string() + ".log");
    EXPECT_NE(content_of(second_file.string() + ".log").find("copied"), std::string::npos)
        << content_of(second_file.string() + ".log");
}

// Clicks "保存" in both programs at once, just after a second of the clock has begun, so that
// both saves fall into the same second, which is all a saved name tells apart. Each click asks
// its display where the window is first; made one after the other on a loaded machine, the two
// could end up in different seconds.
void click_save_on_both(ProgramUnderTest& first, ProgramUnderTest& second) {
    const auto now = std::chrono::system_clock::now();
    std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(now) + 50ms);
    std::jthread other([&] { second.click(Control::按钮2); });
    first.click(Control::按钮2);
}

void answer_saved_box(const ProgramUnderTest& program) {
    const std::string box = program.desktop().find_window(utf8(u8"信息："), 30s);
    ASSERT_FALSE(box.empty()) << "no message after the save";
    program.desktop().key_into(box, "Return");
}

}  // namespace

TEST(TwoPrograms, DropAndSaveAtTheSameMomentAndNothingIsLostOrOverwritten) {
    XSession first_display;
    XSession second_display;
    TempProgramDir directory;
    ProgramUnderTest first(first_display, directory);
    ProgramUnderTest second(second_display, directory);
    const fs::path library = first.seed_library();
    const std::span<const std::uint8_t> pictures[] = {
        assets::advert_picture(), assets::studio_picture(), assets::inset_picture(),
        assets::pip_background_picture()};
    std::vector<fs::path> dropped;
    for (std::size_t i = 0; i < std::size(pictures); ++i) {
        dropped.push_back(directory.path() / ("dropped-" + std::to_string(i) + ".jpg"));
        write_bytes(dropped.back(), pictures[i]);
    }
    first.skip_update_check_today();
    first.start();
    second.start();
    first.main_window();
    second.main_window();

    for (std::size_t round = 0; round < std::size(pictures) / 2; ++round) {
        drop_on_both(first, first_display, dropped[2 * round], second, second_display,
                     dropped[2 * round + 1]);
        const std::size_t expected = kSeededPictures + 2 * (round + 1);
        EXPECT_TRUE(eventually([&] { return names_in(library).size() >= expected; }))
            << "round " << round << ": not both drops were filed";
    }
    std::vector<std::string> numbered;
    std::multiset<ByteBlock> filed;
    for (int number = 1; number <= kSeededPictures + static_cast<int>(std::size(pictures));
         ++number) {
        numbered.push_back(std::to_string(number) + ".jpg");
        if (number > kSeededPictures) {
            filed.insert(read_bytes(library / numbered.back()));
        }
    }
    std::sort(numbered.begin(), numbered.end());
    EXPECT_EQ(names_in(library), numbered) << "every drop under a number of its own, none skipped";
    std::multiset<ByteBlock> expected_filed;
    for (const auto& picture : pictures) {
        expected_filed.insert(ByteBlock(picture.begin(), picture.end()));
    }
    EXPECT_EQ(filed, expected_filed) << "every dropped picture filed exactly once, complete";

    constexpr int kSaveRounds = 3;
    for (int round = 0; round < kSaveRounds; ++round) {
        click_save_on_both(first, second);
        answer_saved_box(first);
        answer_saved_box(second);
    }
    const fs::path saves = directory.path() / u8"保存图片";
    ASSERT_TRUE(eventually([&] { return names_in(saves).size() >= 2 * kSaveRounds; }));
    const std::vector<std::string> saved = names_in(saves);
    ASSERT_EQ(saved.size(), 2u * kSaveRounds) << "a save was lost or overwritten";
    std::map<std::string, int> frames;  // the saved frames, by their bytes
    for (const std::string& name : saved) {
        const std::string bmp = content_of(saves / name);
        EXPECT_EQ(bmp.size(), 779454u) << name;
        EXPECT_FALSE(QImage(QString::fromStdString((saves / name).string())).isNull()) << name;
        ++frames[bmp];
    }
    // Each program shows the picture dropped on it last, so each saved its own frame three times.
    EXPECT_EQ(frames.size(), 2u);
    for (const auto& [bmp, count] : frames) {
        EXPECT_EQ(count, kSaveRounds);
    }
    EXPECT_TRUE(std::ranges::any_of(saved, [](const std::string& name) {
        return name.find("(2).jpg") != std::string::npos;
    })) << "no two saves fell into the same second: the test did not race them";
    EXPECT_TRUE(eventually([&] {
        const std::string opened = first.opened();  // both programs' log: one directory
        return std::count(opened.begin(), opened.end(), '\n') == 2 * kSaveRounds;
    })) << "every save is opened";
}
