// HYPER archives: a chain of headers, each followed by a name and data, up to the end of the file.
#include "catalog/readers/frame.h"

namespace {

constexpr std::size_t HEADER_SIZE = 22;
enum header_field {
    HEADER_METHOD = 1,
    HEADER_PACKED_SIZE = 4,
    HEADER_FILE_SIZE = 8,
    HEADER_TIME = 12,
    HEADER_DATE = 14,
    HEADER_NAME_LENGTH = 21,
};

reader_result read_hyp(reading& in) {
    reader_result result = READER_DONE;
    for (std::int64_t position = 0; result == READER_DONE;) {
        const byte_fields header = in.read_at(position, HEADER_SIZE);
        const bool is_header =
            header.holds(HEADER_METHOD, "HP") || header.holds(HEADER_METHOD, "ST");
        // There is no end mark. A few stray bytes may follow the last member's data.
        if (!header.whole() && !is_header && position > 0 && position <= in.file.length() &&
            !in.file.failed())
            break;
        const byte_fields path = in.read(header.u8(HEADER_NAME_LENGTH));
        if (!is_header || !header.whole() || !path.whole())
            return READER_CORRUPTED;
        position = in.file.tell() + header.le32(HEADER_PACKED_SIZE);
        result = in.add_member(last_component(path.text(0), "\\"),
                               {header.le16(HEADER_DATE), header.le16(HEADER_TIME)},
                               header.le32(HEADER_FILE_SIZE));
    }
    return result;
}

} // namespace

reader_result hypadd(std::string_view spec, std::string_view name, int) {
    return run_reader(
        {"hypadd", " is corrupted or not a HYPER archive\n", read_hyp, MEMORY_LEFT_TO_WALK}, spec,
        name, READ_ALL);
}
