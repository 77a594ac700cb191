/*
 * Cuts pieces out of header lines and cookie texts with the text helpers, whose positions count
 * from 1, with -1 for not found. cookie_name is the key for matching items: merge_cookies uses it
 * to let new items push out old ones of the same name, then runs unique_items on the joined result
 * to drop exact repeats. Every function returns a new text except merge_cookies, which also
 * rewrites both of its arguments.
 */
#include "update/header_cookie.h"

#include <algorithm>
#include <unordered_set>

#include "text/text_ops.h"

namespace {

const Text kQuoteMarker = "#引号";
const Text kDeletedSuffix = "=deleted";
const Text kCookieDelimiter = "; ";

int length_of(const Text& text) {
    return static_cast<int>(text.size());
}

}  // namespace

Text text_between(const Text& text, const Text& left_marker, const Text& right_marker,
                  std::optional<int> start, bool ignore_case) {
    const Text left = replace_text(left_marker, kQuoteMarker, "\"");
    const Text right = replace_text(right_marker, kQuoteMarker, "\"");
    // The right marker is searched for from the first byte after the left one, so the two never
    // overlap: in "a[b]c" with "[" and "]", "[" is at 2, after_left is 3, "]" is at 4, and 1 byte,
    // "b", is returned.
    int after_left = find_text(text, left, start, ignore_case);
    if (after_left != -1) {
        after_left += length_of(left);
    }
    const int right_at = find_text(text, right, after_left, ignore_case);
    if (after_left == -1 || right_at == -1) {
        return {};
    }
    return middle_text(text, after_left, right_at - after_left);
}

Text header_value(const Text& line) {
    const int colon = find_text(line, ":");
    if (colon == -1) {
        return {};
    }
    // Keeps the length - colon bytes after the colon: in "Host: a" (7 bytes, colon at 5) that is "
    // a", trimmed to "a".
    return trim_spaces(right_text(line, length_of(line) - colon));
}

Text cookie_name(const Text& item) {
    const int equals = find_text(item, "=");
    // The equals - 1 bytes are the ones before "="; an item without "=" is all name.
    return trim_spaces(equals == -1 ? item : left_text(item, equals - 1));
}

bool has_cookie_named(const TextList& items, const Text& name) {
    return std::any_of(items.begin(), items.end(),
                       [&](const Text& item) { return cookie_name(item) == name; });
}

int index_in_list(const TextList& list, const Text& text) {
    const auto found = std::find(list.begin(), list.end(), text);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin()) + 1;
}

// The members already taken, and below the names already merged, are kept in sets rather than
// walked for each member: a cookie text of thousands of items from a hostile server would cost
// millions of comparisons walked, and the result is the same.
Text unique_items(const Text& text, const Text& delimiter) {
    std::unordered_set<Text> taken;
    Text output;
    for (const Text& member : split_text(text, delimiter)) {
        // insert reports false for a member already seen, so only first occurrences reach the
        // output, in their original order.
        if (taken.insert(member).second) {
            output += member;
            output += delimiter;
        }
    }
    // Cuts the delimiter the loop left after the last member.
    return left_text(output, length_of(output) - length_of(delimiter));
}

Text merge_cookies(Text& cookies, Text& new_cookies) {
    // With spaces gone, splitting at ";" gives items without the leading space of a "; " join;
    // spaces inside values are lost too.
    cookies = remove_spaces(cookies);
    new_cookies = remove_spaces(new_cookies);

    // New items go first, and their names are recorded before any old item is looked at, so an old
    // item survives only when its name is new: "a=1;b=2" merged with "b=3" gives "b=3; a=1".
    TextList merged = split_text(new_cookies, ";");
    std::unordered_set<Text> merged_names;
    for (const Text& item : merged) {
        // Names repeated inside the new text are all kept here; only exact repeats are dropped at
        // the end.
        merged_names.insert(cookie_name(item));
    }
    for (const Text& old_item : split_text(cookies, ";")) {
        if (merged_names.insert(cookie_name(old_item)).second) {
            merged.push_back(old_item);
        }
    }

    Text joined;
    for (const Text& item : merged) {
        // A "=deleted" item is dropped only after its name has blocked the old item, so the cookie
        // disappears altogether.
        if (right_text(item, length_of(kDeletedSuffix)) != kDeletedSuffix) {
            joined += item + kCookieDelimiter;
        }
    }
    joined = left_text(joined, length_of(joined) - length_of(kCookieDelimiter));

    cookies = unique_items(joined, kCookieDelimiter);
    return cookies;
}
