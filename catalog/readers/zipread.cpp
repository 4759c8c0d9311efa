// ZIP archives. Only the central directory is read; it is found from the record that ends it.
#include "catalog/readers/frame.h"

#include "console/critical.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "platform/codepage.h"

namespace {

constexpr std::string_view END_SIGNATURE = "PK\5\6";
constexpr std::int64_t END_RECORD_SIZE = 22;
enum end_field {
    END_THIS_DISK = 4,
    END_FIRST_DISK = 6,
    END_SIZE = 12,
    END_OFFSET = 16,
    END_COMMENT_LENGTH = 20
};

// ZIP64 puts a wider end record, and a locator that points at it, in front of the usual one.
constexpr std::string_view LOCATOR_SIGNATURE = "PK\6\7";
constexpr std::int64_t LOCATOR_SIZE = 20;
enum locator_field { LOCATOR_OFFSET = 8 };

constexpr std::string_view END64_SIGNATURE = "PK\6\6";
constexpr std::int64_t END64_RECORD_SIZE = 56;
enum end64_field {
    END64_THIS_DISK = 16,
    END64_FIRST_DISK = 20,
    END64_SIZE = 40,
    END64_OFFSET = 48
};

// A signed archive has this record after its last member.
constexpr std::string_view SIGNED_SIGNATURE = "PK\5\5";

constexpr std::string_view MEMBER_SIGNATURE = "PK\1\2";
constexpr std::size_t HEADER_SIZE = 46;
enum header_field {
    HEADER_HOST = 5,
    HEADER_FLAGS = 8,
    HEADER_TIME = 12,
    HEADER_DATE = 14,
    HEADER_FILE_SIZE = 24,
    HEADER_NAME_LENGTH = 28,
    HEADER_EXTRA_LENGTH = 30,
    HEADER_COMMENT_LENGTH = 32,
};
constexpr word FLAG_UTF8 = 0x800;
constexpr int HOST_UNIX = 3;
constexpr std::size_t LONGEST_NAME = 512;

enum extra_field { EXTRA_TYPE = 0, EXTRA_LENGTH = 2, EXTRA_DATA = 4 };
constexpr word EXTRA_ZIP64 = 1;

struct directory_place {
    std::int64_t end; // of the directory: where the first of the end records is
    std::int64_t size;
    std::int64_t offset; // on its first disk
    bool on_this_disk;
};

// Cut so that no sum of two overflows; no file is that long anyway.
std::int64_t as_position(std::uint64_t value) {
    return static_cast<std::int64_t>(std::min<std::uint64_t>(value, INT64_MAX / 4));
}

// Best is a record whose comment ends with the file, since a comment may hold the signature too.
// Failing that, something was appended to the archive and the last record counts. -1 for none.
std::int64_t find_end_record(reading& in) {
    const std::int64_t length = in.file.length();
    std::int64_t last = -1;
    for (const std::int64_t reach : {END_RECORD_SIZE, END_RECORD_SIZE + UINT16_MAX}) {
        const std::int64_t start = std::max<std::int64_t>(length - reach, 0);
        const byte_fields tail = in.read_at(start, reach);
        for (std::int64_t at = std::ssize(tail) - END_RECORD_SIZE; at >= 0; --at) {
            if (!tail.holds(at, END_SIGNATURE))
                continue;
            if (at + END_RECORD_SIZE + tail.le16(at + END_COMMENT_LENGTH) == std::ssize(tail))
                return start + at;
            last = std::max(last, start + at);
        }
    }
    return last;
}

directory_place place_of_directory(reading& in, std::int64_t end, const byte_fields& record) {
    const byte_fields locator = in.read_at(end - LOCATOR_SIZE, LOCATOR_SIZE);
    if (locator.holds(0, LOCATOR_SIGNATURE)) {
        for (const std::int64_t at :
             {end - LOCATOR_SIZE - END64_RECORD_SIZE, as_position(locator.le64(LOCATOR_OFFSET))}) {
            const byte_fields wide = in.read_at(at, END64_RECORD_SIZE);
            if (wide.holds(0, END64_SIGNATURE))
                return {at, as_position(wide.le64(END64_SIZE)),
                        as_position(wide.le64(END64_OFFSET)),
                        wide.le32(END64_THIS_DISK) == wide.le32(END64_FIRST_DISK)};
        }
    }
    return {end, record.le32(END_SIZE), record.le32(END_OFFSET),
            record.le16(END_THIS_DISK) == record.le16(END_FIRST_DISK)};
}

std::uint64_t member_size(const byte_fields& header, const byte_fields& extra) {
    const std::uint32_t size = header.le32(HEADER_FILE_SIZE);
    for (std::size_t at = 0; size == UINT32_MAX && at < extra.size();
         at += EXTRA_DATA + extra.le16(at + EXTRA_LENGTH))
        if (extra.le16(at + EXTRA_TYPE) == EXTRA_ZIP64 &&
            extra.le16(at + EXTRA_LENGTH) >= sizeof(std::uint64_t))
            return extra.le64(at + EXTRA_DATA);
    return size;
}

bool made_on_unix(const byte_fields& header) {
    return header.u8(HEADER_HOST) == HOST_UNIX;
}

// On Unix, zip stores the host's UTF-8 without the flag when it finds no such locale installed.
std::string spelling(bool utf8, const byte_fields& field) {
    return utf8 ? dos_spelling(field.text(0)) : std::string(field.text(0));
}

struct zip_reader {
    reading& in;
    // The directory began on the previous disk, and that is the one in the drive.
    bool spanning = false;
    // The archive comment has no host of its own: that of the members tells.
    bool unix_members = false;

    // Asks for another disk and opens the file of the same name on it.
    reader_result change_disk(const char* which, const char* otherwise) {
        in.file.close();
        for (const std::string_view text : std::initializer_list<std::string_view>{
                 "\vZIP file directory for ", in.name, " spans disks, insert ", which, " disk\n",
                 "Hit space when ready, any other to ", otherwise, ": "})
            put_prompt(text);
        // The drive may not have the new disk ready yet.
        if (get_answer() != ' ' || Readychk(in.spec) != 0)
            return READER_SKIPPED;
        in.file = open_infile(in.spec, in.name);
        return in.file ? READER_DONE : READER_CANNOT_OPEN;
    }

    // Goes on to the next disk where the directory does.
    byte_fields zip_read(std::size_t size) {
        byte_fields first = in.read(size);
        if (first.whole() || !std::exchange(spanning, false))
            return first;
        if (change_disk("next", "stop indexing") == READER_DONE)
            return {std::string(first.bytes()).append(in.read(size - first.size()).bytes()), size};
        stop_flag = true;
        return {"", size};
    }

    reader_result go_to(const directory_place& place) {
        // The stored offset is wrong when a program has been put in front of the archive.
        std::int64_t start = place.end - place.size;
        if (!place.on_this_disk) {
            if (const reader_result changed = change_disk("previous", "skip this ZIP file");
                changed != READER_DONE)
                return changed;
            spanning = true;
            start = place.offset;
        } else if (in.read_at(place.offset + place.size, 4).holds(0, SIGNED_SIGNATURE)) {
            start = place.offset; // the size leaves that record out
        }
        return in.file.seek(start, SEEK_SET) ? READER_DONE : READER_CORRUPTED;
    }

    reader_result read_member(const byte_fields& header) {
        if (header.le16(HEADER_NAME_LENGTH) > LONGEST_NAME)
            return READER_CORRUPTED;
        const byte_fields path = zip_read(header.le16(HEADER_NAME_LENGTH));
        const byte_fields extra = zip_read(header.le16(HEADER_EXTRA_LENGTH));
        const byte_fields comment = zip_read(header.le16(HEADER_COMMENT_LENGTH));
        if (!path.whole() || !extra.whole() || !comment.whole())
            return READER_CORRUPTED;
        unix_members = unix_members || made_on_unix(header);
        const bool utf8 = (header.le16(HEADER_FLAGS) & FLAG_UTF8) || made_on_unix(header);
        return in.add_member(last_component(spelling(utf8, path), "/"),
                             {header.le16(HEADER_DATE), header.le16(HEADER_TIME)},
                             member_size(header, extra), spelling(utf8, comment));
    }

    reader_result read_directory(const directory_place& place) {
        reader_result result = go_to(place);
        while (result == READER_DONE) {
            const byte_fields header = zip_read(HEADER_SIZE);
            for (const std::string_view last : {END_SIGNATURE, END64_SIGNATURE, SIGNED_SIGNATURE})
                if (header.holds(0, last))
                    return READER_DONE;
            const bool is_member = header.whole() && header.holds(0, MEMBER_SIGNATURE);
            result = is_member ? read_member(header) : READER_CORRUPTED;
        }
        return result;
    }
};

reader_result read_zip(reading& in) {
    const std::int64_t end = find_end_record(in);
    if (end < 0)
        return in.self_extracting() ? READER_OTHER_FORMAT : READER_CORRUPTED;
    const byte_fields record = in.read_at(end, END_RECORD_SIZE);
    const directory_place place = place_of_directory(in, end, record);
    // The signature alone does not make a program an archive: it may be one that reads them.
    if (in.self_extracting() &&
        end + END_RECORD_SIZE + record.le16(END_COMMENT_LENGTH) != in.file.length() &&
        !in.read_at(place.end - place.size, HEADER_SIZE).holds(0, MEMBER_SIGNATURE))
        return READER_OTHER_FORMAT;
    // Now, while the last disk is in the drive.
    const byte_fields comment =
        in.read_comment(end + END_RECORD_SIZE, record.le16(END_COMMENT_LENGTH));

    zip_reader directory{in};
    const reader_result result = directory.read_directory(place);
    if (result != READER_DONE)
        return result;
    return comment.whole() ? in.set_comment(in.entry, spelling(directory.unix_members, comment))
                           : READER_CORRUPTED;
}

} // namespace

reader_result zipadd(std::string_view spec, std::string_view name, int enabled) {
    return run_reader(
        {"zipadd", " is corrupted, continued on another disk or not a ZIP archive\n", read_zip},
        spec, name, enabled);
}
