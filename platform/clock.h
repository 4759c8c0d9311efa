// The system clock and DOS packed dates and times.
#pragma once

#include "platform/host.h"

struct dos_stamp {
    word date = 0; // bits 15-9 year minus 1980, 8-5 month, 4-0 day
    word time = 0; // bits 15-11 hours, 10-5 minutes, 4-0 seconds divided by 2
    bool operator==(const dos_stamp&) const = default;
};

struct calendar_time {
    int year = 0; // in full, such as 1994
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

constexpr int FIRST_DOS_YEAR = 1980;
constexpr int LAST_DOS_YEAR = 2107;

calendar_time local_time(std::time_t moment);
calendar_time utc_time(std::time_t moment);
calendar_time dos_now();
void dos_sleep(int ms);

// Years a DOS date cannot hold give its first or its last moment.
dos_stamp pack_stamp(const calendar_time& moment);
calendar_time unpack_stamp(dos_stamp stamp);
