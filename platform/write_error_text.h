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

// The box text of a picture that was not written: `headline`, then the file and the reason on
// lines of their own, as every failed write of a picture tells it.
Text failed_write_message(const Text& headline, const Text& path, const Text& reason);
