// LBR libraries: a directory at the start of the file, whose first entry describes the directory.
#include "catalog/readers/frame.h"

#include "console/text.h"

namespace {

constexpr std::int64_t SECTOR_SIZE = 128;
constexpr std::int64_t ENTRY_SIZE = 32;
enum entry_field {
    ENTRY_STATUS = 0,
    ENTRY_NAME = 1,
    ENTRY_EXT = 9,
    ENTRY_FIRST_SECTOR = 12,
    ENTRY_SECTORS = 14,
    // The text takes the 16 bytes up to the end of the entry.
    ENTRY_DATE_TEXT = 16, // in a text-dated library, in place of all the fields below
    ENTRY_DAY = 18,
    ENTRY_TIME = 22,
    ENTRY_PAD_COUNT = 26,
};
enum entry_status { STATUS_ACTIVE = 0, STATUS_UNUSED = 0xFF };

// The name of the directory's own entry.
constexpr std::string_view STANDARD = "           ";
constexpr std::string_view TEXT_DATED = "********DIR";

constexpr int FIRST_CPM_YEAR = 1978;

// Day 1 is 1 January 1978.
word cpm_date(std::int16_t day) {
    // Day 1 thus becomes 2922, the days from 1970 to 1978. Being 64 bits wide, it also keeps the
    // seconds from overflowing: day 32767 gives 3083443200.
    constexpr std::int64_t DAY_0_SINCE_1970 = 2921;
    return utc_stamp((DAY_0_SINCE_1970 + day) * 24 * 60 * 60).date;
}

// "mm/dd/yyhh:mm:ss"
dos_stamp text_stamp(const std::string& text) {
    calendar_time at;
    // The widths split year and hour, which touch: "8512:30" is year 85, hour 12.
    const int numbers = std::sscanf(text.c_str(), "%2d/%2d/%2d%2d:%2d:%2d", &at.month, &at.day,
                                    &at.year, &at.hour, &at.minute, &at.second);
    // A date alone will do, but %d would accept a minus sign, so any '-' rejects the text.
    if (numbers < 3 || text.find('-') != text.npos || at.month > 12 || at.day > 31 ||
        at.hour > 23 || at.minute > 59 || at.second > 59)
        return pack_stamp({});
    // 78 to 99 become 1978 to 1999, and 0 to 77 become 2000 to 2077.
    at.year += 1900 + at.year < FIRST_CPM_YEAR ? 2000 : 1900;
    return pack_stamp(at);
}

// The dot is added even to a blank extension, so the result is never empty.
std::string name_of(const byte_fields& entry) {
    return std::string(without_trailing_blanks(entry.text(ENTRY_NAME, file_name::capacity)))
        .append(".")
        .append(without_trailing_blanks(entry.text(ENTRY_EXT, file_ext::capacity)));
}

reader_result read_lbr(reading& in) {
    const byte_fields own = in.read(ENTRY_SIZE);
    const bool text_dated = own.holds(ENTRY_NAME, TEXT_DATED);
    if (!own.whole() || own.u8(ENTRY_STATUS) != STATUS_ACTIVE ||
        own.le16(ENTRY_FIRST_SECTOR) != 0 || own.le16(ENTRY_SECTORS) == 0 ||
        !(text_dated || own.holds(ENTRY_NAME, STANDARD)))
        return READER_CORRUPTED;

    std::int64_t end_of_data = 0;
    // Relies on add_member leaving the read position alone. The count includes the directory's own
    // entry: 2 sectors hold 256 bytes, or 8 entries.
    while (in.file.tell() < own.le16(ENTRY_SECTORS) * SECTOR_SIZE) {
        const byte_fields entry = in.read(ENTRY_SIZE);
        if (!entry.whole())
            return READER_CORRUPTED;
        if (entry.u8(ENTRY_STATUS) == STATUS_UNUSED)
            break;
        if (entry.u8(ENTRY_STATUS) != STATUS_ACTIVE)
            continue;

        // In a text-dated library this byte belongs to the time text.
        const int padding = text_dated ? 0 : entry.u8(ENTRY_PAD_COUNT);
        // 3 sectors with 28 bytes of padding give 356. Without the floor of 0, padding on an entry
        // of no sectors would turn into a huge unsigned size.
        const auto size =
            std::max<std::int64_t>(entry.le16(ENTRY_SECTORS) * SECTOR_SIZE - padding, 0);
        // Empty members hold no data, so their first sector is not checked against the file's
        // length.
        if (size > 0)
            end_of_data =
                std::max(end_of_data, entry.le16(ENTRY_FIRST_SECTOR) * SECTOR_SIZE + size);
        const dos_stamp stamp =
            text_dated ? text_stamp(std::string(entry.text(ENTRY_DATE_TEXT)))
                       : dos_stamp{cpm_date(static_cast<std::int16_t>(entry.le16(ENTRY_DAY))),
                                   entry.le16(ENTRY_TIME)};
        if (const reader_result result = in.add_member(name_of(entry), stamp, size);
            result != READER_DONE)
            return result;
    }
    // Data running past the end of the file marks it as corrupted, though the members already
    // added stay. Padding is not counted, so the last sector may be cut short by that much.
    return end_of_data <= in.file.length() ? READER_DONE : READER_CORRUPTED;
}

} // namespace

// The caller's last argument is ignored: members are listed whatever it says.
reader_result lbradd(std::string_view spec, std::string_view name, int) {
    return run_reader(
        {"lbradd", " is not a valid Harbelt .LBR file\n", read_lbr, MEMORY_LEFT_TO_WALK}, spec,
        name, READ_ALL);
}
