// The real program killed (SIGKILL) at random moments of its writes, as a crash or a power loss
// ends it: while it writes its skin library at start, files a dropped picture or saves the frame.
// After every kill each file under a final name is complete; a restart removes the temporary
// files left behind once they are old enough to be no write still going on, and the numbering
// neither skips a number nor counts one of them.
//
// The moments are random delays after the action, not points the program stops itself at: the
// writes are made long enough (a large photo, a full frame, the skin library) for delays of a few
// hundred milliseconds to land inside them, and every temporary file left proves one did.
// ORVANEL_KILLS sets how many kills (default 12); the count that landed inside a write is printed.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

#include "assets/builtin_pictures.h"
#include "e2e/file_drag.h"
#include "e2e/program_under_test.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kSeededPictures = 6;
// Older than the age at which a start removes a temporary file: no write lasts that long.
constexpr auto kLongAgo = std::chrono::minutes(2);

int kill_count() {
    const char* count = std::getenv("ORVANEL_KILLS");
    return count != nullptr ? std::max(1, std::atoi(count)) : 12;
}

bool is_temporary(const std::string& name) {
    return name.starts_with(".orvanel-") && name.ends_with(".tmp");
}

// A large photo, so filing it takes long enough to be killed in: noise does not compress.
ByteBlock large_photo() {
    QImage image(3000, 2000, QImage::Format_RGB32);
    std::mt19937 noise(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[x] = static_cast<QRgb>(noise()) | 0xff000000u;
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return ByteBlock(jpeg.begin(), jpeg.end());
}

// What a kill may leave: every file under a final name complete, temporary files aside. The
// temporary files are made old, as if the next start came minutes later; how many there were.
struct AfterKill {
    const fs::path& directory;
    const std::set<ByteBlock>& library_may_hold;
    const std::string& skin_library;
    const std::string& settings;

    int check() const {
        int unfinished = age_temporaries(directory);
        const fs::path library = directory / u8"默认主图";
        unfinished += age_temporaries(library);
        for (const std::string& name : names_in(library)) {
            if (!is_temporary(name)) {
                EXPECT_TRUE(library_may_hold.contains(read_bytes(library / name)))
                    << name << " is torn";
            }
        }
        const fs::path saves = directory / u8"保存图片";
        unfinished += age_temporaries(saves);
        for (const std::string& name : names_in(saves)) {
            if (!is_temporary(name)) {
                EXPECT_EQ(fs::file_size(saves / name), 779454u) << name << " is torn";
                EXPECT_FALSE(QImage(QString::fromStdString((saves / name).string())).isNull())
                    << name;
            }
        }
        const fs::path skin = directory / "SkinH_EL.dll";
        if (fs::exists(skin)) {
            EXPECT_EQ(content_of(skin), skin_library) << "the skin library is torn";
        }
        EXPECT_EQ(content_of(directory / u8"更新.ini"), settings);
        return unfinished;
    }

    static int age_temporaries(const fs::path& folder) {
        int count = 0;
        for (const std::string& name : names_in(folder)) {
            if (is_temporary(name)) {
                fs::last_write_time(folder / name, fs::file_time_type::clock::now() - kLongAgo);
                ++count;
            }
        }
        return count;
    }
};

// How long from the start of `act` until `done` holds (polled every few milliseconds).
template <typename Act, typename Done>
std::chrono::milliseconds time_until(Act act, Done done) {
    const auto start = std::chrono::steady_clock::now();
    act();
    while (!done() && std::chrono::steady_clock::now() - start < 20s) {
        std::this_thread::sleep_for(5ms);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

bool no_temporaries_in(const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        for (const std::string& name : names_in(folder)) {
            if (is_temporary(name)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

TEST(KilledAtRandom, NoFileIsEverTornAndTheNextStartCleansUp) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    const fs::path library = program.seed_library();
    const fs::path photo = directory.path() / "large photo.jpg";
    const ByteBlock photo_bytes = large_photo();
    write_bytes(photo, view_of(photo_bytes));
    std::set<ByteBlock> library_may_hold = {photo_bytes};
    for (const std::string& name : names_in(library)) {
        library_may_hold.insert(read_bytes(library / name));
    }

    // One start to its end gives the complete skin library and settings to compare with, and
    // how long a drop and a save take here: the kills fall anywhere within those times.
    program.skip_update_check_today();
    const fs::path skin = directory.path() / "SkinH_EL.dll";
    const auto skin_takes = time_until([&] { program.start(); }, [&] { return fs::exists(skin); });
    program.main_window();
    std::chrono::milliseconds drop_takes{};
    {
        const FileDrag drag(program, x, photo, directory.path() / "drag-source.log");
        drag.perform();
        drop_takes = time_until([] {}, [&] { return names_in(library).size() > kSeededPictures; });
    }
    const fs::path saves = directory.path() / u8"保存图片";
    const auto save_takes = time_until([&] { program.click(Control::按钮2); },
                                       [&] { return !names_in(saves).empty(); });
    std::cout << "the skin library is written " << skin_takes.count()
              << " ms after the start, a drop filed in " << drop_takes.count()
              << " ms, a save written in " << save_takes.count() << " ms\n";
    program.desktop().key_into(program.desktop().find_window(utf8(u8"信息："), 30s), "Return");
    program.close_main_window();
    ASSERT_EQ(program.wait_for_exit(20s), 0);
    const std::string skin_library = content_of(skin);
    const std::string settings = content_of(directory.path() / u8"更新.ini");
    ASSERT_FALSE(skin_library.empty());
    const AfterKill after_kill{directory.path(), library_may_hold, skin_library, settings};

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("random seed " + std::to_string(seed));
    const auto delay = [&](std::int64_t most_milliseconds) {
        return std::chrono::milliseconds(
            std::uniform_int_distribution<std::int64_t>(0, most_milliseconds)(random));
    };
    int inside_a_write = 0;
    const int kills = kill_count();
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        switch (kill % 3) {
            case 0:  // while the skin library is written at start
                fs::remove(skin);
                program.start();
                std::this_thread::sleep_for(delay(skin_takes.count() * 5 / 4));
                break;
            case 1: {  // while a drop is filed
                program.start();
                program.main_window();
                const FileDrag drag(program, x, photo, directory.path() / "drag-source.log");
                drag.perform();
                std::this_thread::sleep_for(delay(drop_takes.count() * 5 / 4));
                break;
            }
            case 2:  // while the frame is saved
                program.start();
                program.main_window();
                {
                    // The click returns when the save is done: the kill comes from beside it.
                    const std::jthread killer([&program, wait = delay(save_takes.count() * 5 / 4)] {
                        std::this_thread::sleep_for(wait);
                        program.kill();
                    });
                    try {
                        program.click(Control::按钮2);
                    } catch (const std::runtime_error&) {
                        // Killed before the click: the window it was aimed at has gone.
                    }
                    break;
                }
        }
        program.kill();
        inside_a_write += after_kill.check();
    }
    std::cout << kills << " kills, " << inside_a_write << " temporary files left behind\n";

    program.start();
    program.main_window();
    EXPECT_TRUE(eventually([&] {
        return no_temporaries_in({directory.path(), library, directory.path() / u8"保存图片"});
    })) << "the start left old temporary files";
    std::vector<std::string> numbered;
    for (std::size_t number = 1; number <= names_in(library).size(); ++number) {
        numbered.push_back(std::to_string(number) + ".jpg");
    }
    std::sort(numbered.begin(), numbered.end());
    EXPECT_EQ(names_in(library), numbered) << "the numbering skipped a number";
    EXPECT_GE(names_in(library).size(), static_cast<std::size_t>(kSeededPictures));
    program.kill();
}
