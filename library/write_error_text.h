#pragma once
// Why a file could not be written, in words for the user rather than an error number.

#include <span>

#include "text/text.h"

struct WriteErrorReason {
    int error_number;
    const char* reason;
};

// The error numbers that have words of their own, one row each; any other is shown by its number.
std::span<const WriteErrorReason> write_error_reasons();

Text write_error_text(int error_number);
