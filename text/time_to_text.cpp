#include "text/time_to_text.h"
