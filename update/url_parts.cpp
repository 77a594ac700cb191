/*
 * Takes the host, port and path out of an address by searching its lower-cased text. url_port and
 * url_path both start from url_host: the port is read after the last colon of the host with its
 * port kept, and the path starts at the first slash after that host, found again in the address as
 * written. One helper cuts the host between the scheme and the first slash, and the other counts
 * dots back from the end of the host.
 */
#include "update/url_parts.h"

#include "text/text_ops.h"
#include "update/header_cookie.h"

namespace {

const Text kHttp = "http://";
const Text kHttps = "https://";

int length_of(const Text& text) {
    return static_cast<int>(text.size());
}

Text host_between_scheme_and_slash(Text lowered) {
    // A trailing slash gives text_between a right marker even when the address has no path:
    // "a.com" becomes "a.com/".
    if (right_text(lowered, 1) != "/") {
        lowered += "/";
    }
    if (left_text(lowered, length_of(kHttps)) == kHttps) {
        return text_between(lowered, kHttps, "/");
    }
    if (find_text(lowered, kHttp) == -1) {
        lowered = kHttp + lowered;
    }
    return text_between(lowered, kHttp, "/");
}

Text last_two_labels(const Text& host) {
    const TextList labels = split_text(host, ".");
    if (labels.size() < 2) {
        return host;
    }
    // Any port stays on the last label here ("a.com:81" comes back whole) and is cut off by
    // url_host afterwards.
    return labels[labels.size() - 2] + "." + labels.back();
}

Text last_labels(const Text& lowered, bool root_domain_only, int extra_levels) {
    Text host = replace_text(replace_text(lowered, kHttp, ""), kHttps, "");
    const int slash = find_text(host, "/");
    if (slash != -1) {
        host = left_text(host, slash - 1);
    }
    const int length = length_of(host);

    int position = length;
    // Each extra level moves the search start back to the previous dot. For "a.b.example.com" with
    // one level, the dot found next is the one before "example", which gives "example.com" with
    // root_domain_only and "b.example.com" without it.
    for (int level = 0; level < extra_levels; ++level) {
        position = find_text_last(host, ".", position);
    }
    const int dot = find_text_last(host, ".", position);
    if (root_domain_only) {
        return right_text(host, length - dot);
    }
    if (dot != -1) {
        const int previous_dot = find_text_last(host, ".", dot);
        if (previous_dot != -1) {
            return right_text(host, length - previous_dot);
        }
    }
    // A host with too few dots comes back whole.
    return host;
}

}  // namespace

Text url_host(const Text& url, bool root_domain_only, bool keep_port,
              std::optional<int> extra_levels) {
    const Text lowered = to_lower_ascii(url);
    Text host;
    if (extra_levels) {
        host = last_labels(lowered, root_domain_only, *extra_levels);
    } else {
        host = host_between_scheme_and_slash(lowered);
        if (root_domain_only) {
            host = last_two_labels(host);
        }
    }
    const int colon = find_text(host, ":");
    if (!keep_port && colon != -1) {
        return left_text(host, colon - 1);
    }
    return host;
}

int url_port(const Text& url) {
    const Text host = url_host(url, false, true);
    const int colon = find_text_last(host, ":");
    if (colon == -1) {
        return left_text(to_lower_ascii(url), 5) == "https" ? 443 : 80;
    }
    return text_to_integer(right_text(host, length_of(host) - colon));
}

Text url_path(const Text& url) {
    const int host_at = find_text(url, url_host(url), 1, true);
    const int slash = find_text(url, "/", host_at, true);
    if (slash <= 0) {
        return "/";
    }
    return right_text(url, length_of(url) - slash + 1);
}
