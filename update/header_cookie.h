#pragma once
// Text work around HTTP headers and cookie texts. Cookie texts have the form of a request
// "Cookie:" header: name=value items joined by "; ". Nothing here fails: missing markers and
// empty inputs give empty or unchanged results.

#include <optional>

#include "text/text.h"

// The bytes between the first `left_marker` at or after `start` and the first `right_marker`
// after it; empty when either is missing. "#引号" in a marker stands for a double quote, so a
// marker holding a quote can be written without escaping.
Text text_between(const Text& text, const Text& left_marker, const Text& right_marker,
                  std::optional<int> start = std::nullopt, bool ignore_case = false);

// The trimmed text after the first colon of a header line; empty without a colon.
Text header_value(const Text& line);

// The trimmed text before the first "=" of a cookie item, or the whole trimmed item.
Text cookie_name(const Text& item);

bool has_cookie_named(const TextList& items, const Text& name);

// 1-based number of the first member equal to `text`, or -1.
int index_in_list(const TextList& list, const Text& text);

// The members of `text` split at `delimiter`, exact repeats dropped, joined by `delimiter`.
Text unique_items(const Text& text, const Text& delimiter);

// Folds the cookies a response has just set into the caller's cookie text: a new item replaces
// an old one of the same name, "=deleted" items are dropped. Both texts lose their spaces;
// `cookies` receives the merged text and a copy of it is returned.
Text merge_cookies(Text& cookies, Text& new_cookies);
