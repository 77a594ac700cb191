#pragma once
// libcurl, loaded the first time the program goes on the internet instead of when it starts.
// Linked to the program, it and the TLS, Kerberos and LDAP libraries it pulls in would add
// several milliseconds to every start before the window can show, for a check that only runs
// after the window is painted.

#include <curl/curl.h>

#include "platform/shared_library.h"
#include "text/text.h"

// The functions the program calls, under their own names.
#define ORVANEL_CURL_FUNCTIONS(X) \
    X(curl_easy_init)             \
    X(curl_easy_setopt)           \
    X(curl_easy_cleanup)          \
    X(curl_easy_strerror)         \
    X(curl_multi_init)            \
    X(curl_multi_add_handle)      \
    X(curl_multi_remove_handle)   \
    X(curl_multi_perform)         \
    X(curl_multi_poll)            \
    X(curl_multi_wakeup)          \
    X(curl_multi_info_read)       \
    X(curl_multi_cleanup)         \
    X(curl_share_init)            \
    X(curl_share_setopt)          \
    X(curl_share_cleanup)         \
    X(curl_slist_append)          \
    X(curl_slist_free_all)

struct CurlFunctions {
    ORVANEL_CURL_FUNCTIONS(ORVANEL_FUNCTION_POINTER)
};

// libcurl's functions, loaded and globally started on the first call, once for the whole
// program and safely from any thread; null when the library cannot be loaded, lacks one of the
// functions or does not start.
const CurlFunctions* curl();

// Empty once curl() has the functions; otherwise which library could not be loaded, which
// function it lacks or why it did not start.
Text curl_load_error();
