#pragma once
// Taking an absolute web address apart for a request: the host to connect to, the port and the
// path with its query. Addresses with or without "http://" or "https://" in any letter case are
// accepted; an unusual address gives an unusual but defined result, never a failure.

#include <optional>

#include "text/text.h"

// The lower-cased host. Without `extra_levels` it is the text between the scheme and the next
// "/" (`root_domain_only` keeps its last two labels). With `extra_levels` n it is the last
// n + 2 labels (n + 1 with `root_domain_only`), or the whole host when it has no more. The port
// is cut off unless `keep_port`.
Text url_host(const Text& url, bool root_domain_only = false, bool keep_port = false,
              std::optional<int> extra_levels = std::nullopt);

// The number after the host's last ":"; otherwise 443 for "https" addresses and 80 for the rest.
// A port that is not a number gives 0.
int url_port(const Text& url);

// The path with query as the caller wrote it, from the first "/" after the host; "/" when there
// is none.
Text url_path(const Text& url);
