#pragma once
// The user's folders Windows knows by name.

#include "text/text.h"

// The user's local application data (%LOCALAPPDATA%), made when missing; empty when Windows
// gives none.
Text local_app_data();
