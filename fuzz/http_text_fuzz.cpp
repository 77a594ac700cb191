// The HTTP layer's text helpers on any text: addresses, header lines and cookies, as a response
// hands them over. The input is split at its first zero byte into two texts.

#include <algorithm>

#include "fuzz/fuzz_target.h"
#include "text/text_ops.h"
#include "update/header_cookie.h"
#include "update/url_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* split = std::find(data, data + size, std::uint8_t{0});
    const Text first = bytes_to_text(ByteView(data, std::size_t(split - data)));
    const Text second =
        split == data + size
            ? Text()
            : bytes_to_text(ByteView(split + 1, std::size_t(data + size - split - 1)));
    (void)url_host(first);
    (void)url_host(first, true, true);
    (void)url_port(first);
    (void)url_path(first);
    (void)header_value(first);
    (void)cookie_name(first);
    (void)text_between(first, second, ";");
    (void)unique_items(first, second.empty() ? Text(";") : second);
    Text cookies = first;
    Text new_cookies = second;
    (void)merge_cookies(cookies, new_cookies);
    return 0;
}
