// ARC archives and their relatives: a chain of headers, each followed by its data, then an end mark
// after which two of the later archivers keep their comments.
#include "catalog/readers/frame.h"

namespace {

constexpr std::uint8_t MARK = 0x1A;
constexpr std::size_t LEAD_SIZE = 2;
enum lead_field { LEAD_MARK = 0, LEAD_METHOD = 1 };
enum method { METHOD_END = 0, METHOD_OLD_STORED = 1, METHOD_HIGHEST = 0x7F };

// The oldest method's header ends before the file size.
constexpr std::size_t HEADER_SIZE = 27;
enum header_field {
    HEADER_NAME = 0,
    HEADER_PACKED_SIZE = 13,
    HEADER_DATE = 17,
    HEADER_TIME = 19,
    HEADER_FILE_SIZE = 23,
};
constexpr std::size_t NAME_WIDTH = 13;

// Comments as typed records, the way of .PAK files.
constexpr std::uint8_t RECORD_MARK = 0xFE;
constexpr std::int64_t RECORD_SIZE = 8;
enum record_field { RECORD_TYPE = 1, RECORD_FILE_NUMBER = 2, RECORD_LENGTH = 4 };
enum record_type { TYPE_END = 0, TYPE_COMMENT = 1 };

// Comments as blocks of one size, closed by a trailer.
constexpr std::int64_t BLOCK_SIZE = 32;
constexpr std::string_view TRAILER_SIGNATURE = "PK\xAA\x55";
enum trailer_field { TRAILER_POSITION = 4 };

reader_result read_comment_records(reading& in, std::int64_t position) {
    reader_result result = READER_DONE;
    while (result == READER_DONE) {
        const byte_fields record = in.read_at(position, RECORD_SIZE);
        if (!record.whole() || record.u8(0) != RECORD_MARK || record.u8(RECORD_TYPE) == TYPE_END)
            break;
        if (record.u8(RECORD_TYPE) == TYPE_COMMENT) {
            const byte_fields comment =
                in.read_comment(position + RECORD_SIZE, record.le32(RECORD_LENGTH));
            if (!comment.whole())
                return READER_CORRUPTED;
            if (const count_t index = in.entry + record.le16(RECORD_FILE_NUMBER); index < nfiles)
                result = in.set_comment(index, comment.bytes());
        }
        position += RECORD_SIZE + record.le32(RECORD_LENGTH);
    }
    return result;
}

reader_result read_comment_blocks(reading& in, std::int64_t start) {
    std::int64_t end = start;
    byte_fields trailer = in.read_at(end, BLOCK_SIZE);
    while (trailer.whole() && !trailer.holds(0, TRAILER_SIGNATURE))
        trailer = in.read_at(end += BLOCK_SIZE, BLOCK_SIZE);
    if (!trailer.whole())
        return READER_DONE;

    // The trailer points at an unused block, which the members' comments follow. The archive's own
    // comment, if it has one, comes before that block.
    reader_result result = READER_DONE;
    std::int64_t position = start + BLOCK_SIZE;
    if (trailer.le32(TRAILER_POSITION) == position && end > start) {
        result = in.set_comment(in.entry, in.read_at(start, BLOCK_SIZE).bytes());
        position += BLOCK_SIZE;
    }
    for (count_t index = in.entry + 1; index < nfiles && position < end && result == READER_DONE;
         ++index, position += BLOCK_SIZE)
        result = in.set_comment(index, in.read_at(position, BLOCK_SIZE).bytes());
    return result;
}

reader_result read_comments(reading& in, std::int64_t start) {
    if (!in.wants_comments())
        return READER_DONE;
    return in.read_at(start, 1).u8(0) == RECORD_MARK ? read_comment_records(in, start)
                                                     : read_comment_blocks(in, start);
}

reader_result read_arc(reading& in) {
    reader_result result = READER_DONE;
    for (std::int64_t position = 0; result == READER_DONE;) {
        const byte_fields lead = in.read_at(position, LEAD_SIZE);
        const int method = lead.u8(LEAD_METHOD);
        if (!lead.whole() || lead.u8(LEAD_MARK) != MARK || method > METHOD_HIGHEST)
            return READER_CORRUPTED;
        if (method == METHOD_END)
            return read_comments(in, in.file.tell());

        const bool old = method == METHOD_OLD_STORED;
        const byte_fields header = in.read(old ? std::size_t{HEADER_FILE_SIZE} : HEADER_SIZE);
        if (!header.whole())
            return READER_CORRUPTED;
        position = in.file.tell() + header.le32(HEADER_PACKED_SIZE);
        result = in.add_member(header.text(HEADER_NAME, NAME_WIDTH),
                               {header.le16(HEADER_DATE), header.le16(HEADER_TIME)},
                               header.le32(old ? HEADER_PACKED_SIZE : HEADER_FILE_SIZE));
    }
    return result;
}

} // namespace

reader_result arcadd(std::string_view spec, std::string_view name, int enabled) {
    return run_reader({"arcadd", " is corrupted or not an ARC archive\n", read_arc}, spec, name,
                      enabled);
}
