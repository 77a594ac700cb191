#include "text/date_time.h"
