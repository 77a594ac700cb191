#include "update/http_request.h"

#include <array>

#include "platform/internet.h"
#include "text/text_ops.h"
#include "update/header_cookie.h"
#include "update/url_parts.h"

namespace {

constexpr std::size_t kReadChunk = 1024;

int length_of(const Text& text) {
    return static_cast<int>(text.size());
}

Text user_agent_of(const Text& headers) {
    if (find_text(headers, "User-Agent:", std::nullopt, true) == -1) {
        return kDefaultUserAgent;
    }
    const Text agent = trim_spaces(text_between(headers, "User-Agent:", "\r\n"));
    // The name in other letter case, or a line without a break after it: when the User-Agent
    // line is the only one, the value after the first colon is the caller's agent.
    return agent.empty() ? header_value(headers) : agent;
}

Text with_default_headers(Text headers, const Text& url, const Text* cookies) {
    if (find_text(headers, "Referer:") == -1) {
        headers += (headers.empty() ? "Referer: " : "\r\nReferer: ") + url;
    }
    if (find_text(headers, "Accept:") == -1) {
        headers += "\r\nAccept: */*";
    }
    if (find_text(headers, "Accept-Language:") == -1) {
        headers += "\r\nAccept-Language: zh-cn";
    }
    if (find_text(headers, "Content-Type:") == -1) {
        headers += "\r\nContent-Type: application/x-www-form-urlencoded";
    }
    if (cookies != nullptr && !cookies->empty()) {
        headers += "\r\nCookie: " + *cookies;
    }
    return headers;
}

// The name=value pair of a Set-Cookie line: what stands between the header name and the first
// ";". A cookie without attributes has no ";", and then its pair is the rest of the line.
Text set_cookie_pair(const Text& line) {
    const Text name = "Set-Cookie:";
    const int at = find_text(line, name);
    if (at != -1 && find_text(line, ";", at + length_of(name)) == -1) {
        return trim_spaces(right_text(line, length_of(line) - (at - 1) - length_of(name)));
    }
    return trim_spaces(text_between(line, name, ";"));
}

}  // namespace

ByteBlock http_request(const Text& url, int method, const Text& body_text, Text* cookies,
                       Text* new_cookies, Text* headers, Text* location, bool no_redirect,
                       ByteBlock* body_bytes, const std::optional<Text>& proxy, Text* raw_headers,
                       const TransferLimits& limits) {
    Text local_new_cookies;
    Text local_headers;
    Text local_location;
    ByteBlock local_body_bytes;
    Text local_raw_headers;
    Text& out_new_cookies = new_cookies ? *new_cookies : local_new_cookies;
    Text& io_headers = headers ? *headers : local_headers;
    Text& io_location = location ? *location : local_location;
    ByteBlock& io_body_bytes = body_bytes ? *body_bytes : local_body_bytes;
    Text& out_raw_headers = raw_headers ? *raw_headers : local_raw_headers;

    const Text verb = method == 1 ? "POST" : "GET";

    auto internet =
        proxy ? InternetHandle::open(user_agent_of(io_headers), InternetAccess::proxy,
                                     "http=" + *proxy, limits)
              : InternetHandle::open(user_agent_of(io_headers), InternetAccess::direct, {}, limits);
    if (!internet) {
        return {};
    }
    auto connection = InternetConnection::open(*internet, url_host(url), url_port(url));
    if (!connection) {
        return {};
    }
    RequestFlags flags;
    flags.reload = true;
    flags.no_cookies = cookies != nullptr;
    flags.no_auto_redirect = no_redirect;
    flags.secure = left_text(to_lower_ascii(url), 5) == "https";
    flags.ignore_redirect_to_https = !flags.secure;
    auto request = InternetRequest::open(*connection, verb, url_path(url), "HTTP/1.1", flags);
    if (!request) {
        return {};
    }

    io_headers = with_default_headers(io_headers, url, cookies);
    bool answered = false;
    if (method == 0) {
        answered = request->send(io_headers, {});
    } else {
        if (io_body_bytes.empty()) {
            io_body_bytes = text_to_bytes(body_text);
        }
        answered = request->send(io_headers, view_of(io_body_bytes));
    }
    // A failed send shows up as an empty body and missing headers below. A response cut off
    // before its end is a failed send too: what did arrive of its body is not the page.

    ByteBlock body;
    std::array<std::uint8_t, kReadChunk> chunk{};
    while (answered) {
        chunk.fill(0);
        const std::size_t count = request->read(chunk);
        if (count == 0) {
            break;
        }
        body.insert(body.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
    }

    out_raw_headers = blank_text(kRawHeaderBufferSize);
    if (auto block = request->raw_headers(kRawHeaderBufferSize)) {
        out_raw_headers = std::move(*block);
    }
    request.reset();
    connection.reset();
    internet.reset();

    out_new_cookies.clear();
    for (const Text& line : split_text(out_raw_headers, "\r\n")) {
        if (find_text(line, "Location:") != -1) {
            io_location = header_value(line);
        }
        if (find_text(line, "Set-Cookie") != -1) {
            out_new_cookies += set_cookie_pair(line) + "; ";
        }
    }
    out_new_cookies = left_text(out_new_cookies, length_of(out_new_cookies) - 2);

    if (cookies != nullptr) {
        merge_cookies(*cookies, out_new_cookies);
    }
    if (io_location.empty()) {
        io_location = out_raw_headers;
    }
    return body;
}
