#pragma once
// Why a file could not be written, in words for the user rather than an error number.

#include "text/text.h"

Text write_error_text(int error_number);
