#pragma once
// Windows reports failures as its own error codes (GetLastError); the program's layers speak
// the C library's error numbers (errno), which the messages to the user are keyed by.

#include <windows.h>

// The error number that says what `error` says; EIO for an error without a closer one.
int error_number_of(DWORD error);

// Sets errno from GetLastError(), for the failure just seen; returns false so that a failing
// step can end with `return failed_with_last_error();`.
bool failed_with_last_error();
