#include "update/http_request.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include "loopback_server.h"
#include "text/text_ops.h"

namespace {

using namespace std::chrono_literals;

const Text kDefaultLines =
    "\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";

std::string as_string(const ByteBlock& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Answers by path: /page, /cookies (two Set-Cookie lines), /bare-cookie, /delete-a,
// /redirect (to /page), /long-headers, /big; anything else is an empty 200.
void answer_by_path(const httplib::Request& request, httplib::Response& response) {
    const std::string& path = request.path;
    if (path == "/page") {
        response.set_content("the page", "text/html");
    } else if (path == "/cookies") {
        response.set_header("Set-Cookie", "a=1; path=/");
        response.set_header("Set-Cookie", "b=2; HttpOnly");
    } else if (path == "/bare-cookie") {
        response.set_header("Set-Cookie", "c=3");
        response.set_header("Set-Cookie", "d=4; path=/");
    } else if (path == "/delete-a") {
        response.set_header("Set-Cookie", "a=deleted; expires=Thu, 01 Jan 1970 00:00:00 GMT");
    } else if (path == "/redirect") {
        response.set_header("Set-Cookie", "r=1; path=/");
        response.set_redirect("/page");
    } else if (path == "/long-headers") {
        response.set_header("Set-Cookie", "a=1; path=/");
        response.set_header("X-Filler", std::string(5000, 'f'));
    } else if (path == "/big") {
        std::string body(100000, '\0');
        for (std::size_t i = 0; i < body.size(); ++i) {
            body[i] = static_cast<char>(i * 7 % 251);
        }
        response.set_content(body, "application/octet-stream");
    }
}

class HttpRequest : public testing::Test {
  protected:
    LoopbackServer server_{answer_by_path};
};

TEST_F(HttpRequest, OnlyAnAddressMakesAGetWithTheDefaultHeaders) {
    const Text url = server_.address("/page");
    Text headers;
    Text location;
    Text raw_headers;
    Text new_cookies = "stale";
    const ByteBlock body = http_request(url, 0, {}, nullptr, &new_cookies, &headers, &location,
                                        false, nullptr, std::nullopt, &raw_headers);

    EXPECT_EQ(as_string(body), "the page");
    EXPECT_EQ(headers, "Referer: " + url + kDefaultLines);
    EXPECT_EQ(raw_headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << raw_headers;
    EXPECT_EQ(raw_headers.substr(raw_headers.size() - 4), "\r\n\r\n");
    EXPECT_EQ(location, raw_headers) << "no Location line: the raw header text";
    EXPECT_EQ(new_cookies, "");

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    const ReceivedRequest& received = requests[0];
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.target, "/page");
    EXPECT_EQ(received.version, "HTTP/1.1");
    EXPECT_EQ(received.header("User-Agent"), kDefaultUserAgent);
    EXPECT_EQ(received.header("Referer"), url);
    EXPECT_EQ(received.header("Accept"), "*/*");
    EXPECT_EQ(received.header("Accept-Language"), "zh-cn");
    EXPECT_EQ(received.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received.header_count("Accept-Encoding"), 0u);
    EXPECT_EQ(received.body, "");
}

struct HeaderCase {
    const char* name;
    Text headers;
    Text agent_received;
    Text accept_received;
    friend void PrintTo(const HeaderCase& row, std::ostream* out) { *out << row.name; }
};

class CallerHeaders : public HttpRequest, public testing::WithParamInterface<HeaderCase> {};

TEST_P(CallerHeaders, AreSentWithTheMissingDefaultsAfterThem) {
    const HeaderCase& row = GetParam();
    const Text url = server_.address("/page");
    Text headers = row.headers;
    http_request(url, 0, {}, nullptr, nullptr, &headers);

    EXPECT_EQ(headers.rfind(row.headers, 0), 0u) << "the caller's lines come first";
    EXPECT_NE(headers.find("\r\nReferer: " + url), Text::npos);
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("User-Agent"), row.agent_received);
    EXPECT_EQ(requests[0].header_count("User-Agent"), 1u);
    EXPECT_EQ(requests[0].header("Accept"), row.accept_received);
    EXPECT_EQ(requests[0].header_count("Accept"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CallerHeaders,
    testing::Values(HeaderCase{"agent_and_accept", "User-Agent: Probe/1.0\r\nAccept: text/html",
                               "Probe/1.0", "text/html"},
                    HeaderCase{"agent_in_small_letters_alone", "user-agent: Probe/1.0", "Probe/1.0",
                               "*/*"},
                    HeaderCase{"accept_language_is_no_accept_line", "Accept-Language: en",
                               kDefaultUserAgent, "*/*"}),
    RowName());

TEST_F(HttpRequest, CallersRefererAndContentTypeAreNotDoubled) {
    Text headers = "Referer: http://elsewhere/\r\nContent-Type: text/plain";
    http_request(server_.address("/page"), 0, {}, nullptr, nullptr, &headers);
    EXPECT_EQ(headers,
              "Referer: http://elsewhere/\r\nContent-Type: text/plain\r\nAccept: "
              "*/*\r\nAccept-Language: zh-cn");
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Referer"), "http://elsewhere/");
    EXPECT_EQ(requests[0].header("Content-Type"), "text/plain");
}

TEST(HttpRequestBodies, BodiesByMethod) {
    RawCaptureServer server;
    ByteBlock from_text;
    http_request(server.address("/post"), 1, "a=1&b=2", nullptr, nullptr, nullptr, nullptr, false,
                 &from_text);
    EXPECT_EQ(as_string(from_text), "a=1&b=2");

    ByteBlock given{'x', 0, 'y'};
    http_request(server.address("/post"), 1, "ignored", nullptr, nullptr, nullptr, nullptr, false,
                 &given);
    EXPECT_EQ(given, (ByteBlock{'x', 0, 'y'}));

    http_request(server.address("/get-with-body"), 2, "q=1");
    http_request(server.address("/plain-get"), 0, "not sent");

    const auto captures = server.captures();
    ASSERT_EQ(captures.size(), 4u);
    EXPECT_EQ(captures[0].head.rfind("POST /post HTTP/1.1\r\n", 0), 0u) << captures[0].head;
    EXPECT_EQ(captures[0].body, "a=1&b=2");
    EXPECT_EQ(captures[1].body, std::string("x\0y", 3));
    EXPECT_EQ(captures[2].head.rfind("GET /get-with-body HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(captures[2].body, "q=1");
    EXPECT_EQ(captures[3].head.rfind("GET /plain-get HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(captures[3].body, "");
    EXPECT_EQ(captures[3].head.find("Content-Length"), std::string::npos);
}

TEST(HttpRequestBodies, TheDefaultLinesGoOutInTheirOrder) {
    RawCaptureServer server;
    const Text url = server.address("/news/page.htm");
    http_request(url);
    const auto captures = server.captures();
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_NE(captures[0].head.find("\r\nReferer: " + url + kDefaultLines + "\r\n"),
              std::string::npos)
        << captures[0].head;
}

struct CookieCase {
    const char* name;
    const char* path;
    std::optional<Text> cookies;  // nullopt: left out
    Text new_cookies_after;
    Text cookies_after;
    Text cookie_header_sent;
    friend void PrintTo(const CookieCase& row, std::ostream* out) { *out << row.name; }
};

class Cookies : public HttpRequest, public testing::WithParamInterface<CookieCase> {};

TEST_P(Cookies, NewAndMergedCookies) {
    const CookieCase& row = GetParam();
    Text cookies = row.cookies.value_or("");
    Text new_cookies;
    http_request(server_.address(row.path), 0, {}, row.cookies ? &cookies : nullptr, &new_cookies);
    EXPECT_EQ(new_cookies, row.new_cookies_after);
    if (row.cookies) {
        EXPECT_EQ(cookies, row.cookies_after);
    }
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Cookie"), row.cookie_header_sent);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Cookies,
    testing::Values(CookieCase{"supplied_empty", "/cookies", Text(), "a=1;b=2", "a=1; b=2", ""},
                    CookieCase{"left_out", "/cookies", std::nullopt, "a=1; b=2", "", ""},
                    CookieCase{"deleted_removes_the_callers_cookie", "/delete-a", Text("a=1"),
                               "a=deleted", "", "a=1"},
                    CookieCase{"merged_with_the_callers", "/cookies", Text("z=9; b=0"), "a=1;b=2",
                               "a=1; b=2; z=9", "z=9; b=0"},
                    CookieCase{"cookie_without_attributes_counts", "/bare-cookie", std::nullopt,
                               "c=3; d=4", "", ""},
                    CookieCase{"cookie_without_attributes_merged", "/bare-cookie", Text("c=1"),
                               "c=3;d=4", "c=3; d=4", "c=1"}),
    RowName());

TEST_F(HttpRequest, RedirectsAreFollowedUnlessForbidden) {
    Text location;
    Text raw_headers;
    const ByteBlock followed =
        http_request(server_.address("/redirect"), 0, {}, nullptr, nullptr, nullptr, &location,
                     false, nullptr, std::nullopt, &raw_headers);
    EXPECT_EQ(as_string(followed), "the page");
    EXPECT_EQ(raw_headers.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(location, raw_headers);

    Text kept_location = "caller's own";
    http_request(server_.address("/page"), 0, {}, nullptr, nullptr, nullptr, &kept_location);
    EXPECT_EQ(kept_location, "caller's own");

    Text redirect_target;
    Text new_cookies;
    const ByteBlock stopped =
        http_request(server_.address("/redirect"), 0, {}, nullptr, &new_cookies, nullptr,
                     &redirect_target, true, nullptr, std::nullopt, &raw_headers);
    EXPECT_EQ(redirect_target, "/page");
    EXPECT_EQ(new_cookies, "r=1");
    EXPECT_EQ(raw_headers.rfind("HTTP/1.1 302", 0), 0u);

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].target, "/page");
    EXPECT_EQ(requests[1].header("Cookie"), "r=1") << "the client's own store on the way";
}

TEST_F(HttpRequest, AProxyReceivesTheAbsoluteAddress) {
    LoopbackServer proxy([](const httplib::Request&, httplib::Response& response) {
        response.set_content("from the proxy", "text/plain");
    });
    const Text url = server_.address("/page?x=1");
    const Text proxy_address = "127.0.0.1:" + std::to_string(proxy.port());
    const ByteBlock body =
        http_request(url, 0, {}, nullptr, nullptr, nullptr, nullptr, false, nullptr, proxy_address);
    EXPECT_EQ(as_string(body), "from the proxy");
    const auto requests = proxy.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, url);
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(HttpRequest, ABigBodyArrivesWholeThroughTheSmallReads) {
    const ByteBlock body = http_request(server_.address("/big"));
    ASSERT_EQ(body.size(), 100000u);
    for (std::size_t i = 0; i < body.size(); ++i) {
        ASSERT_EQ(body[i], static_cast<std::uint8_t>(i * 7 % 251)) << i;
    }
    TransferLimits capped = kDefaultRequestLimits;
    capped.max_body_bytes = 4096;
    EXPECT_EQ(http_request(server_.address("/big"), 0, {}, nullptr, nullptr, nullptr, nullptr,
                           false, nullptr, std::nullopt, nullptr, capped)
                  .size(),
              4096u);
}

TEST_F(HttpRequest, AHeaderBlockTooLongForTheBufferYieldsSpacesOnly) {
    Text raw_headers;
    Text new_cookies;
    Text location;
    http_request(server_.address("/long-headers"), 0, {}, nullptr, &new_cookies, nullptr, &location,
                 false, nullptr, std::nullopt, &raw_headers);
    EXPECT_EQ(raw_headers, blank_text(kRawHeaderBufferSize));
    EXPECT_EQ(new_cookies, "");
    EXPECT_EQ(location, raw_headers);
}

TEST(HttpRequestFailures, ARefusedConnectionGivesAnEmptyBody) {
    RefusingPort refusing;
    Text raw_headers;
    Text headers;
    const ByteBlock body = http_request(refusing.address("/"), 0, {}, nullptr, nullptr, &headers,
                                        nullptr, false, nullptr, std::nullopt, &raw_headers);
    EXPECT_TRUE(body.empty());
    EXPECT_NE(headers, "") << "the request was opened, so the defaults were added";
    EXPECT_EQ(raw_headers, blank_text(kRawHeaderBufferSize));
}

TEST(HttpRequestFailures, AServerThatNeverAnswersIsGivenUp) {
    SilentServer silent;
    const TransferLimits short_limits{200ms, 400ms, std::nullopt, {}};
    const ByteBlock body =
        http_request(silent.address("/"), 0, {}, nullptr, nullptr, nullptr, nullptr, false, nullptr,
                     std::nullopt, nullptr, short_limits);
    EXPECT_TRUE(body.empty());
}

TEST(HttpRequestFailures, AHandleThatCannotOpenTouchesNoOutput) {
    Text headers = "X-A: 1";
    Text new_cookies = "n";
    Text location = "l";
    Text raw_headers = "r";
    Text cookies = "c=1";
    ByteBlock body_bytes;
    const ByteBlock body =
        http_request("http://bad host/", 1, "body", &cookies, &new_cookies, &headers, &location,
                     false, &body_bytes, std::nullopt, &raw_headers);
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(headers, "X-A: 1");
    EXPECT_EQ(new_cookies, "n");
    EXPECT_EQ(location, "l");
    EXPECT_EQ(raw_headers, "r");
    EXPECT_EQ(cookies, "c=1");
    EXPECT_TRUE(body_bytes.empty());
}

}  // namespace
