#pragma once
// One HTTP GET or POST with browser-like default headers, returning the response body. Optional
// parameters are left out with std::nullopt or nullptr; the pointers name the caller's variables
// that the routine reads and writes back. When a handle cannot be opened the body is empty and
// no output is touched.

#include <chrono>
#include <cstddef>
#include <optional>

#include "platform/internet.h"
#include "text/text.h"

// The User-Agent sent when the caller's headers name none.
inline constexpr const char* kDefaultUserAgent =
    "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; QJ8XW; .NET CLR 2.0.50727; .NET CLR "
    "3.0.04506.648; .NET CLR 3.5.21022)";

// The response header block is taken through a buffer of this size: a longer block leaves
// `raw_headers` as that many spaces, so no cookie and no Location are found in it.
inline constexpr int kRawHeaderBufferSize = 5000;

// A dead network, a host that swallows packets or a server that never answers must not hold the
// caller for minutes: the connection must stand within the first bound and the whole exchange
// within the second. Both are generous for a small page on any working connection.
inline constexpr std::chrono::milliseconds kConnectTimeout{3000};
inline constexpr std::chrono::milliseconds kRequestTimeout{6000};

inline const TransferLimits kDefaultRequestLimits{
    kConnectTimeout, kRequestTimeout, std::nullopt, {}};

// method: 1 sends "POST", any other value "GET"; every value but 0 sends a body
//   (`body_bytes`, or the bytes of `body_text` when that is empty).
// cookies (in/out): nullptr leaves the cookies to the client's own store; a text, even an empty
//   one, is sent as the Cookie header when not empty, switches the store off and receives the
//   merged cookies after the response.
// new_cookies (out): the name=value pairs this response set.
// headers (in/out): extra request lines joined by CR LF, without a final line break; receives
//   the header text sent, defaults added.
// location (in/out): receives the response's Location value; when still empty afterwards, the
//   raw header text.
// no_redirect: the client does not follow redirects.
// body_bytes (in/out): the body as bytes; receives `body_text`'s bytes when a body is sent and
//   it is empty.
// proxy: when given, HTTP requests go through it ("host:port").
// raw_headers (out): the response's status and header lines, each ending in CR LF.
// limits: time-outs, and a cap on the body kept (none by default).
ByteBlock http_request(const Text& url, int method = 0, const Text& body_text = {},
                       Text* cookies = nullptr, Text* new_cookies = nullptr,
                       Text* headers = nullptr, Text* location = nullptr, bool no_redirect = false,
                       ByteBlock* body_bytes = nullptr,
                       const std::optional<Text>& proxy = std::nullopt, Text* raw_headers = nullptr,
                       const TransferLimits& limits = kDefaultRequestLimits);
