#pragma once
// A file the program could not write, and why: what a failed save, or a drop that could not be
// filed, tells the user.

#include "text/text.h"

struct SaveFailure {
    Text path;
    Text reason;  // for the user, in the program's language
};
