/*
 * Tests check_for_update against a loopback server whose page each test chooses. The page is
 * fetched once per run unless the settings file beside the program records today as declined. The
 * offer box opens the site on OK, and Cancel writes the day into that file. The program directory,
 * the served page and the clock are the only inputs, so a test sets them with write_settings,
 * serve and its clock before calling run. The parameterized rows cover three things: which pages
 * count as an offer, which stored texts skip the fetch, and settings files that cannot be written.
 */
#include "update/check_for_update.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "loopback_server.h"
#include "support/file_size_limit.h"
#include "support/ordinary_file_permissions.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"
#include "support/unwritable_case.h"
#include "update/url_parts.h"
#include "update_desktop.h"

namespace {

const Text kCaption = "Orvanel表情制作软件D1.0——Tavrin软件出品";
const Text kNewerCaption = "Orvanel表情制作软件D1.1——Tavrin软件出品";
// The site passed in the options: OK is expected to open exactly this text, and Cancel writes it
// into the settings file.
const Text kSiteForTests = "http://127.0.0.1:9/";
// The settings file's name on the file system, which speaks UTF-8.
const std::string kSettingsFile = reinterpret_cast<const char*>(u8"更新.ini");

// Every moment shares one month and time, so rows differ only by day of month; day(4) and day(5)
// are consecutive days, which the once-a-day tests rely on.
DateTime day(int d) {
    return DateTime::from_parts(2014, 7, d, 9, 30, 0);
}

// A clock that always shows this moment: no test depends on the day it runs on.
Clock fixed_at(const DateTime& moment) {
    // The moment is captured by value, so the returned Clock does not depend on the caller's
    // variable staying alive.
    return [moment] { return moment; };
}

// The handler reads page_ under the same lock serve takes, so a page set by serve is read whole
// even if the handler runs on another thread.
class CheckForUpdate : public testing::Test {
  protected:
    CheckForUpdate()
        : server_([this](const httplib::Request&, httplib::Response& response) {
              std::lock_guard lock(page_mutex_);
              response.set_content(page_, "text/html");
          }) {}

    // Replaces the page for every later request; tests call it before run.
    void serve(const std::string& page) {
        std::lock_guard lock(page_mutex_);
        page_ = page;
    }

    // Each call is one complete check against the fixture's directory with the current caption,
    // and the page comes from the fixture's server.
    void run(ScriptedDesktop& desktop, const Clock& clock) {
        UpdateCheckOptions options;
        options.update_page_address = server_.address("/gx/orvanel.htm");
        options.site_address = kSiteForTests;
        check_for_update(dir_.text(), kCaption, desktop, clock, options);
    }

    // Counts every request the server has recorded since the fixture was built, across all runs in
    // one test, so the counts in a test only grow.
    std::size_t fetches() const { return server_.requests().size(); }

    // Binary mode keeps the CRLF line ends as written, so the exact-text comparisons see them.
    std::string settings() const {
        std::ifstream in(dir_ / kSettingsFile, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Binary mode writes the bytes exactly, without translating line ends; tests use it to plant a
    // stored date before run.
    void write_settings(const Text& bytes) {
        std::ofstream(dir_ / kSettingsFile, std::ios::binary) << bytes;
    }

    TempProgramDir dir_;
    std::mutex page_mutex_;
    std::string page_;
    // Declared last: it is built after the page and its lock and destroyed before them, so its
    // handler never outlives what it reads.
    LoopbackServer server_;
};

// page is served as is; offered says whether one offer box and one opened site are expected.
struct PageCase {
    const char* name;
    std::string page;
    bool offered;
    friend void PrintTo(const PageCase& row, std::ostream* out) { *out << row.name; }
};

class UpdatePage : public CheckForUpdate, public testing::WithParamInterface<PageCase> {};

// The desktop gets one OK answer only when a box is expected, and every row expects exactly one
// GET of the page path.
TEST_P(UpdatePage, OffersTheSiteOnlyForANewerVersion) {
    serve(GetParam().page);
    ScriptedDesktop desktop = update_desktop(GetParam().offered ? std::deque{MessageAnswer::ok}
                                                                : std::deque<MessageAnswer>{});
    run(desktop, fixed_at(day(4)));

    EXPECT_EQ(fetches(), 1u);
    EXPECT_EQ(desktop.boxes.size(), GetParam().offered ? 1u : 0u);
    EXPECT_EQ(desktop.opened.size(), GetParam().offered ? 1u : 0u);
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/gx/orvanel.htm");
}

// The current caption is no offer, while a newer caption or the marker alone is. The marker must
// match in case and must not follow a zero byte, and the two-byte row must find no offer. Only the
// first kUpdatePageBodyLimit bytes are searched: a newer caption at the start of a page three caps
// long counts, but one after a cap of spaces does not.
INSTANTIATE_TEST_SUITE_P(
    Rows, UpdatePage,
    testing::Values(PageCase{"current_version", "<p>" + kCaption + "</p>", false},
                    PageCase{"newer_version", "<p>" + kNewerCaption + "</p>", true},
                    PageCase{"marker_alone", "made by Tavrin", true},
                    PageCase{"no_marker", "<p>a portal login page</p>", false},
                    PageCase{"marker_only_inside_a_two_byte_character", "\x81Tavrin", false},
                    PageCase{"zero_byte_before_the_marker", std::string("news\0Tavrin", 11), false},
                    PageCase{"marker_in_other_case", "TAVRIN", false},
                    PageCase{"empty_page", "", false},
                    PageCase{"newer_version_early_in_a_huge_page",
                             kNewerCaption + std::string(3 * kUpdatePageBodyLimit, ' '), true},
                    PageCase{"marker_only_beyond_the_cap",
                             std::string(kUpdatePageBodyLimit, ' ') + kNewerCaption, false}),
    RowName());

TEST_F(CheckForUpdate, TheOfferBoxAsksWithOkAndCancel) {
    serve(kNewerCaption);
    ScriptedDesktop desktop = update_desktop({MessageAnswer::ok});
    run(desktop, fixed_at(day(4)));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "软件已有更新，是否前往官网下载？");
    EXPECT_EQ(desktop.boxes[0].caption, "信息：");
    EXPECT_EQ(desktop.boxes[0].buttons, MessageButtons::ok_cancel);
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::none);
}

// Two OK answers are scripted for the two boxes; no file is written, so a second run on the same
// day fetches and asks again.
TEST_F(CheckForUpdate, OkOpensTheSiteAndRemembersNothing) {
    serve(kNewerCaption);
    ScriptedDesktop desktop = update_desktop({MessageAnswer::ok, MessageAnswer::ok});
    run(desktop, fixed_at(day(4)));
    EXPECT_EQ(desktop.opened, std::vector<Text>{kSiteForTests});
    EXPECT_FALSE(std::filesystem::exists(dir_ / kSettingsFile));

    run(desktop, fixed_at(day(4)));
    EXPECT_EQ(fetches(), 2u);
    EXPECT_EQ(desktop.boxes.size(), 2u);
}

// Cancel writes the section, the day and the site with CRLF ends; a second run that day makes no
// request and shows no box, while the next day fetches again.
TEST_F(CheckForUpdate, CancelRecordsTheDayAndSkipsTheRestOfIt) {
    serve(kNewerCaption);
    ScriptedDesktop desktop = update_desktop({MessageAnswer::cancel, MessageAnswer::cancel});
    run(desktop, fixed_at(day(4)));
    EXPECT_TRUE(desktop.opened.empty());
    const Text expected =
        "[今日更新]\r\n更新与否=2014年07月04日\r\n更新官网=" + kSiteForTests + "\r\n";
    EXPECT_EQ(settings(), expected);

    run(desktop, fixed_at(day(4)));
    EXPECT_EQ(fetches(), 1u) << "declined today: no request";
    EXPECT_EQ(desktop.boxes.size(), 1u);

    run(desktop, fixed_at(day(5)));
    EXPECT_EQ(fetches(), 2u) << "the next day fetches again";
    EXPECT_EQ(desktop.boxes.size(), 2u);
}

// The first clock reading gives day 4 and later ones give day 5, so finding day 5 stored shows the
// date is taken from a reading after the first one.
TEST_F(CheckForUpdate, CancelStoresTheDateOfTheAnswer) {
    serve(kNewerCaption);
    ScriptedDesktop desktop = update_desktop({MessageAnswer::cancel});
    int readings = 0;
    run(desktop, [&readings] { return ++readings == 1 ? day(4) : day(5); });
    EXPECT_NE(settings().find("更新与否=2014年07月05日\r\n"), std::string::npos);
}

// settings is planted before the run; fetched says whether the page is still requested.
struct StoredCase {
    const char* name;
    Text settings;
    bool fetched;
    friend void PrintTo(const StoredCase& row, std::ostream* out) { *out << row.name; }
};

class StoredDate : public CheckForUpdate, public testing::WithParamInterface<StoredCase> {};

// The served page is the current caption, so no row shows a box, and the file must come back byte
// for byte.
TEST_P(StoredDate, OnlyTodaysExactTextSkipsTheCheck) {
    write_settings(GetParam().settings);
    serve(kCaption);
    ScriptedDesktop desktop = update_desktop();
    run(desktop, fixed_at(day(4)));
    EXPECT_EQ(fetches(), GetParam().fetched ? 1u : 0u);
    EXPECT_EQ(settings(), GetParam().settings) << "the file is only written on Cancel";
}

// LF ends and spaces around the equals sign still skip. An earlier day, a dashed date, another
// section or an empty value fetch.
INSTANTIATE_TEST_SUITE_P(
    Rows, StoredDate,
    testing::Values(StoredCase{"today", "[今日更新]\r\n更新与否=2014年07月04日\r\n", false},
                    StoredCase{"today_names_in_any_case", "[今日更新]\n更新与否 = 2014年07月04日",
                               false},
                    StoredCase{"an_earlier_day", "[今日更新]\r\n更新与否=2014年07月03日\r\n", true},
                    StoredCase{"another_form", "[今日更新]\r\n更新与否=2014-07-04\r\n", true},
                    StoredCase{"another_section", "[其他]\r\n更新与否=2014年07月04日\r\n", true},
                    StoredCase{"empty_value", "[今日更新]\r\n更新与否=\r\n", true}),
    RowName());

// The last day the calendar knows: the system clock cannot show it while this code lives, so
// only the given clock can make it today.
TEST_F(CheckForUpdate, TheGivenClockAloneSaysWhichDayIsDeclined) {
    write_settings("[今日更新]\r\n更新与否=9999年12月31日\r\n");
    serve(kCaption);
    ScriptedDesktop desktop = update_desktop();
    // Counts clock calls: one reading shows the decline is judged from the given clock alone.
    int readings = 0;
    run(desktop, [&readings] {
        ++readings;
        return DateTime::from_parts(9999, 12, 31);
    });
    EXPECT_EQ(fetches(), 0u) << "declined on the clock's day";
    EXPECT_EQ(readings, 1);

    // A day before the stored date fetches, so only an exact match with the stored date skips the
    // check.
    run(desktop, fixed_at(DateTime::from_parts(9999, 12, 30)));
    EXPECT_EQ(fetches(), 1u) << "the clock's day before it was not declined";
}

// A settings file the decline cannot be written into, and why the user is told it was not.
class UnwritableSettings : public CheckForUpdate,
                           public testing::WithParamInterface<UnwritableCase> {};

// Each row makes the write fail a different way: a program directory left with only read and exec,
// or a file size limit.
TEST_P(UnwritableSettings, TheDeclineThatCannotBeWrittenIsToldOnceAndTheFileIsKept) {
    const UnwritableCase& c = GetParam();
    const Text before = "[其他]\r\n键=值\r\n";
    write_settings(before);
    serve(kNewerCaption);
    // With owner write taken away, no file can be created or replaced in the directory.
    if (c.read_only) {
        std::filesystem::permissions(
            dir_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    // Cancel triggers the write, and the second answer closes the error box.
    ScriptedDesktop desktop = update_desktop({MessageAnswer::cancel, MessageAnswer::ok});
    {
        // Both limits end with this block, before permissions are restored and the results are
        // read; asserting in_force stops a row from passing without the failure it names.
        const OrdinaryFilePermissions as_a_user;
        ASSERT_TRUE(as_a_user.in_force());
        std::optional<FileSizeLimit> full;
        // A limit of zero means the row uses no size limit.
        if (c.file_size_limit != 0) {
            ASSERT_TRUE(full.emplace(c.file_size_limit).in_force());
        }
        run(desktop, fixed_at(day(4)));
    }
    // Adds the owner's rights back whichever row ran, before the directory is read.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);

    ASSERT_EQ(desktop.boxes.size(), 2u) << "the offer, then one box for the failed write";
    const MessageBoxCall& box = desktop.boxes[1];
    EXPECT_EQ(box.caption, "设置保存失败");
    EXPECT_EQ(box.icon, MessageIcon::error);
    EXPECT_NE(box.text.find(dir_.text() + "/更新.ini"), Text::npos) << "names the file";
    EXPECT_NE(box.text.find(c.reason), Text::npos) << "gives the reason";
    EXPECT_EQ(settings(), before);
    EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{kSettingsFile}) << "no leftovers";
}

INSTANTIATE_TEST_SUITE_P(CheckForUpdate, UnwritableSettings,
                         testing::Values(UnwritableCase{"FullDisk", 16, false,
                                                        "文件超出了允许的大小"},
                                         UnwritableCase{"ReadOnlyProgramDirectory", 0, true,
                                                        "没有写入这个文件夹的权限"}),
                         RowName());

// A refused connection gives neither an offer nor a decline: no box appears and no settings file
// is written.
TEST(CheckForUpdateOffline, ARefusedConnectionEndsQuietly) {
    TempProgramDir dir;
    RefusingPort refusing;
    UpdateCheckOptions options;
    options.update_page_address = refusing.address("/gx/orvanel.htm");
    ScriptedDesktop desktop = update_desktop();
    check_for_update(dir.text(), kCaption, desktop, fixed_at(day(4)), options);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / kSettingsFile));
}

// Checks the built-in addresses: the page is plain http on port 80 at the page path, and the site
// is the root of the same host.
TEST(UpdateAddresses, ThePageAndTheSiteAreOnTheMakersHost) {
    const Text page = update_page_address;
    const Text site = site_address;
    EXPECT_EQ(page.rfind("http://", 0), 0u);
    EXPECT_EQ(url_path(page), "/gx/orvanel.htm");
    EXPECT_EQ(url_port(page), 80);
    EXPECT_EQ(site, "http://" + url_host(page) + "/");
}

}  // namespace
