#pragma once
// libcurl, loaded the first time the program goes on the internet instead of when it starts.
// Linked to the program, it and the TLS, Kerberos and LDAP libraries it pulls in would add
// several milliseconds to every start before the window can show, for a check that only runs
// after the window is painted.

#include <curl/curl.h>

struct CurlFunctions {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_wakeup) multi_wakeup;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_share_init) share_init;
    decltype(&curl_share_setopt) share_setopt;
    decltype(&curl_share_cleanup) share_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// libcurl's functions, loaded and globally started on the first call, once for the whole
// program and safely from any thread; null when the library cannot be loaded, lacks one of the
// functions or does not start.
const CurlFunctions* curl();
