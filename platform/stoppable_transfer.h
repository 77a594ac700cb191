#pragma once
// One libcurl transfer that a stop request from another thread ends at once. libcurl's own
// blocking perform only looks at its progress callback about once a second while a server is
// silent; here the wait itself is woken, so a program closing while a server stalls does not
// wait for the transfer's time-out.

#include <curl/curl.h>

#include <stop_token>

// Runs the transfer set up on `easy` to its end, as curl_easy_perform would, and returns its
// result; CURLE_ABORTED_BY_CALLBACK when `stop` was asked to stop first. libcurl must be loaded.
CURLcode perform_until_stopped(CURL* easy, const std::stop_token& stop);
