// The system date, read once at start-up.
#pragma once

#include "platform/clock.h"

inline int today_year = 0; // minus 1900
inline int today_month = 0;
inline int today_day = 0;

// As a DOS date.
inline word today() {
    return pack_stamp({today_year + 1900, today_month, today_day}).date;
}
