/*
 * Turns host moments into calendar fields and packs those fields into the two 16-bit words of a
 * DOS stamp, or back.
 */
#include "platform/clock.h"

#include <algorithm>

namespace {

calendar_time broken_down(std::time_t moment, std::tm* (*convert)(const std::time_t*, std::tm*)) {
    std::tm parts{};
    // A moment the C library cannot convert keeps only a year, beyond the DOS range on its own
    // side, so that pack_stamp clamps it to the right end.
    if (!convert(&moment, &parts))
        return {.year = moment < 0 ? 0 : 9999};
    // The year is capped before 1900 is added, so the sum cannot overflow; a leap second, 60,
    // becomes 59.
    return {std::min(parts.tm_year, 9999) + 1900,
            parts.tm_mon + 1,
            parts.tm_mday,
            parts.tm_hour,
            parts.tm_min,
            std::min(parts.tm_sec, 59)};
}

} // namespace

calendar_time local_time(std::time_t moment) {
    return broken_down(moment, localtime_r);
}

calendar_time utc_time(std::time_t moment) {
    return broken_down(moment, gmtime_r);
}

calendar_time dos_now() {
    return local_time(host.now());
}

void dos_sleep(int ms) {
    host.sleep_ms(ms);
}

dos_stamp pack_stamp(const calendar_time& moment) {
    if (moment.year < FIRST_DOS_YEAR)
        return pack_stamp({FIRST_DOS_YEAR, 1, 1, 0, 0, 0});
    if (moment.year > LAST_DOS_YEAR)
        return pack_stamp({LAST_DOS_YEAR, 12, 31, 23, 59, 59});
    // 1994-05-17 13:45:31 packs to 0x1CB1 and 0x6DAF; the halved seconds unpack as 30.
    return {static_cast<word>((moment.year - FIRST_DOS_YEAR) << 9 | moment.month << 5 | moment.day),
            static_cast<word>(moment.hour << 11 | moment.minute << 5 | moment.second / 2)};
}

calendar_time unpack_stamp(dos_stamp stamp) {
    return {FIRST_DOS_YEAR + (stamp.date >> 9),
            stamp.date >> 5 & 15,
            stamp.date & 31,
            stamp.time >> 11,
            stamp.time >> 5 & 63,
            (stamp.time & 31) * 2};
}
