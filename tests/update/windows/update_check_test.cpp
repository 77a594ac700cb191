// The request routine and the update check over WinINet, against a real server on loopback in
// the test program (ScriptedHttpServer): the lines the routine sends, the cookies and the
// redirect it reads back, and the check's offer with the decline it records in "更新.ini".

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/temp_program_dir.h"
#include "support/test_files.h"
#include "support/windows/scripted_http_server.h"
#include "update/check_for_update.h"
#include "update_desktop.h"

using namespace std::chrono_literals;

namespace {

const Text kCaption = "Orvanel表情制作软件D1.0——Tavrin软件出品";
const Text kNewerCaption = "Orvanel表情制作软件D1.1——Tavrin软件出品";
const Text kSiteForTests = "http://127.0.0.1:9/";

Text address(const ScriptedHttpServer& server, const Text& path) {
    return "http://127.0.0.1:" + std::to_string(server.port()) + path;
}

std::string page_answer(const Text& page) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           std::to_string(page.size()) + "\r\n\r\n" + page;
}

TEST(WindowsHttpRequest, SendsTheDefaultLinesInTheirOrderAndReadsTheCookiesBack) {
    const ScriptedHttpServer server(
        "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nSet-Cookie: b=2; HttpOnly\r\n"
        "Content-Length: 8\r\n\r\nthe page");
    const Text url = address(server, "/news/page.htm");
    Text cookies = "z=9; b=0";
    Text new_cookies;
    const ByteBlock body = http_request(url, 0, {}, &cookies, &new_cookies);
    EXPECT_EQ(Text(body.begin(), body.end()), "the page");
    EXPECT_EQ(new_cookies, "a=1;b=2");
    EXPECT_EQ(cookies, "a=1; b=2; z=9");
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& head = requests.front();
    EXPECT_TRUE(head.starts_with("GET /news/page.htm HTTP/1.1\r\n")) << head;
    EXPECT_NE(head.find("\r\nReferer: " + url +
                        "\r\nAccept: */*\r\nAccept-Language: zh-cn\r\n"
                        "Content-Type: application/x-www-form-urlencoded\r\n"),
              std::string::npos)
        << head;
    EXPECT_NE(head.find(std::string("\r\nUser-Agent: ") + kDefaultUserAgent + "\r\n"),
              std::string::npos)
        << head;
    EXPECT_NE(head.find("\r\nCookie: z=9; b=0\r\n"), std::string::npos) << head;
}

TEST(WindowsHttpRequest, AForbiddenRedirectGivesItsLocation) {
    const ScriptedHttpServer server(
        "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n");
    Text location;
    Text raw_headers;
    http_request(address(server, "/moved"), 0, {}, nullptr, nullptr, nullptr, &location, true,
                 nullptr, std::nullopt, &raw_headers);
    EXPECT_EQ(location, "/elsewhere");
    EXPECT_TRUE(raw_headers.starts_with("HTTP/1.1 302")) << raw_headers;
    EXPECT_EQ(server.requests().size(), 1u);
}

class WindowsUpdateCheck : public testing::Test {
  protected:
    void run(const ScriptedHttpServer& server, ScriptedDesktop& desktop, int day_of_month) {
        UpdateCheckOptions options;
        options.update_page_address = address(server, "/gx/orvanel.htm");
        options.site_address = kSiteForTests;
        options.limits.total_timeout = 2s;
        const DateTime day = DateTime::from_parts(2014, 7, day_of_month, 9, 30, 0);
        check_for_update(
            dir_.text(), kCaption, desktop, [day] { return day; }, options);
    }

    std::string settings() const {
        const auto file = dir_ / utf8(u8"更新.ini");
        return std::filesystem::exists(file) ? content_of(file) : std::string();
    }

    TempProgramDir dir_;
};

TEST_F(WindowsUpdateCheck, CancelRecordsTheDayInTheProgramsCodePageAndSkipsTheRestOfIt) {
    const ScriptedHttpServer server(page_answer("<p>" + kNewerCaption + "</p>"));
    ScriptedDesktop desktop = update_desktop({MessageAnswer::cancel});
    run(server, desktop, 4);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "软件已有更新，是否前往官网下载？");
    EXPECT_EQ(desktop.boxes[0].caption, "信息：");
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_EQ(settings(),
              "[今日更新]\r\n更新与否=2014年07月04日\r\n更新官网=" + kSiteForTests + "\r\n");

    run(server, desktop, 4);
    EXPECT_EQ(server.requests().size(), 1u) << "declined today: no request";
}

TEST_F(WindowsUpdateCheck, OkOpensTheSite) {
    const ScriptedHttpServer server(page_answer("<p>" + kNewerCaption + "</p>"));
    ScriptedDesktop desktop = update_desktop({MessageAnswer::ok});
    run(server, desktop, 4);
    EXPECT_EQ(desktop.opened, std::vector<Text>{kSiteForTests});
    EXPECT_EQ(settings(), "");
}

TEST_F(WindowsUpdateCheck, ThePageOfTheRunningVersionOffersNothing) {
    const ScriptedHttpServer server(page_answer("<p>" + kCaption + "</p>"));
    ScriptedDesktop desktop = update_desktop();
    run(server, desktop, 4);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(WindowsUpdateCheck, ASilentServerEndsTheCheckQuietly) {
    const ScriptedHttpServer silent("");
    ScriptedDesktop desktop = update_desktop();
    run(silent, desktop, 4);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(settings(), "");
}

}  // namespace
