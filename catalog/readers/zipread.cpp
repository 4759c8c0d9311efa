// ZIP archives. Only the central directory is read; it is found from the record that ends it.
#include "catalog/readers/readers.h"

#include "catalog/model/settings.h"
#include "console/keyboard.h"
#include "console/lineio.h"
#include "console/messages.h"
#include "console/workbuf.h"
#include "platform/drives.h"

namespace {

constexpr std::string_view END_SIGNATURE = "PK\5\6";
constexpr std::size_t END_RECORD_SIZE = 22;
enum end_field {
    END_THIS_DISK = 4,
    END_FIRST_DISK = 6,
    END_SIZE = 12,
    END_OFFSET = 16,
    END_COMMENT_LENGTH = 20
};

constexpr std::string_view MEMBER_SIGNATURE = "PK\1\2";
constexpr std::size_t HEADER_SIZE = 46;
enum header_field {
    HEADER_TIME = 12,
    HEADER_DATE = 14,
    HEADER_FILE_SIZE = 24,
    HEADER_NAME_LENGTH = 28,
    HEADER_EXTRA_LENGTH = 30,
    HEADER_COMMENT_LENGTH = 32,
};
constexpr std::size_t LONGEST_NAME = 512;

constexpr int SEARCH_BLOCKS = 8;
constexpr std::int64_t BLOCK_SIZE = 512;

struct zip_reader {
    std::string_view spec;
    std::string_view name;
    int enabled;
    dos_stream file;
    const count_t archive = nfiles - 1;
    // The directory began on the previous disk, and that is the one in the drive.
    bool spanning = false;

    // Asks for another disk and opens the file of the same name on it.
    reader_result change_disk(const char* which, const char* otherwise) {
        file.close();
        for (const std::string_view text : std::initializer_list<std::string_view>{
                 "\vZIP file directory for ", name, " spans disks, insert ", which, " disk\n",
                 "Hit space when ready, any other to ", otherwise, ": "})
            put_prompt(text);
        if (get_answer() != ' ')
            return READER_SKIPPED;
        dos_disk_reset();
        file = open_infile(spec, name);
        return file ? READER_DONE : READER_CANNOT_OPEN;
    }

    // Returns the number of bytes read, going on to the next disk where the directory does.
    std::size_t zip_read(char* buffer, std::size_t size) {
        const std::size_t count = file.read(buffer, size);
        if (count == size || !std::exchange(spanning, false))
            return count;
        if (change_disk("next", "stop indexing") == READER_DONE)
            return count + file.read(buffer + count, size - count);
        stop_flag = true;
        return 0;
    }

    bool skip(std::size_t size) {
        // A seek would not notice the end of this disk's piece.
        while (spanning && size > 0) {
            const std::size_t piece = std::min(size, work_buf.size());
            if (zip_read(work_buf.data(), piece) != piece)
                return false;
            size -= piece;
        }
        return fseek_fast(file, static_cast<std::int64_t>(size), SEEK_CUR) == 0;
    }

    // Leaves the whole record at `record`, in work_buf; returns its offset in the file, or -1.
    std::int64_t find_end_record(const char*& record) {
        std::int64_t start = file.length() - BLOCK_SIZE;
        for (int blocks = 0; blocks < SEARCH_BLOCKS; ++blocks) {
            start = std::max<std::int64_t>(start, 0);
            if (!file.seek(start, SEEK_SET))
                break;
            const std::string_view block(work_buf.data(), file.read(work_buf.data(), BLOCK_SIZE));
            const std::size_t at = block.rfind(END_SIGNATURE);
            if (at == block.npos) {
                // The blocks overlap, so that no signature is cut in two.
                start -= BLOCK_SIZE - std::ssize(END_SIGNATURE);
                continue;
            }
            start += static_cast<std::int64_t>(at);
            record = &block[at];
            if (at + END_RECORD_SIZE <= block.size())
                return start;
        }
        return -1;
    }

    reader_result go_to_directory() {
        const char* record = nullptr;
        const std::int64_t end = find_end_record(record);
        if (end < 0)
            return file_table[archive].ext.view().starts_with('Z') ? READER_CORRUPTED
                                                                   : READER_OTHER_FORMAT;

        // The stored offset is wrong when a program has been put in front of the archive.
        std::int64_t start = end - le32(record + END_SIZE);
        if (le16(record + END_THIS_DISK) != le16(record + END_FIRST_DISK)) {
            start = le32(record + END_OFFSET);
            if (const reader_result changed = change_disk("previous", "skip this ZIP file");
                changed != READER_DONE)
                return changed;
            spanning = true;
        }
        return file.seek(start, SEEK_SET) ? READER_DONE : READER_CORRUPTED;
    }

    // Takes what it reads off `length`.
    reader_result read_comment(filerec& entry, std::size_t& length) {
        const std::size_t wanted = opt_archive_comments ? std::min(length, work_buf.size() - 1) : 0;
        if (zip_read(work_buf.data(), wanted) != wanted)
            return READER_CORRUPTED;
        length -= wanted;
        if (store_comment(work_buf.data(), entry, wanted) == 0)
            return READER_DONE;
        hit_any_key("Out of memory in zipadd");
        stop_flag = true;
        return READER_STOPPED;
    }

    reader_result read_member(const char* header) {
        const std::size_t name_length = le16(header + HEADER_NAME_LENGTH);
        if (name_length > LONGEST_NAME || zip_read(work_buf.data(), name_length) != name_length)
            return READER_CORRUPTED;
        work_buf[name_length] = '\0';
        const std::string_view path = work_buf.data();
        const std::string last = upper_case(path.substr(path.rfind('/') + 1));
        if (!skip(le16(header + HEADER_EXTRA_LENGTH)))
            return READER_CORRUPTED;

        std::size_t comment_length = le16(header + HEADER_COMMENT_LENGTH);
        if (enabled != READ_COMMENTS_ONLY && !last.empty()) {
            filerec* member = build_member(archive, last,
                                           {le16(header + HEADER_DATE), le16(header + HEADER_TIME)},
                                           le32(header + HEADER_FILE_SIZE));
            if (!member)
                return READER_STOPPED;
            if (const reader_result comment = read_comment(*member, comment_length);
                comment != READER_DONE)
                return comment;
            if (add_file_slot())
                return READER_STOPPED;
        }
        if (!skip(comment_length))
            return READER_CORRUPTED;
        return almost_out_of_memory() ? READER_STOPPED : READER_DONE;
    }

    reader_result read_directory() {
        reader_result result = go_to_directory();
        while (result == READER_DONE) {
            char header[HEADER_SIZE];
            const std::string_view got(header, zip_read(header, sizeof header));
            if (got.starts_with(END_SIGNATURE) && got.size() >= END_RECORD_SIZE) {
                std::size_t length = le16(header + END_COMMENT_LENGTH);
                if (!file.seek(std::int64_t{END_RECORD_SIZE} - std::ssize(got), SEEK_CUR))
                    return READER_CORRUPTED;
                return read_comment(file_table[archive], length);
            }
            const bool is_member = got.starts_with(MEMBER_SIGNATURE) && got.size() == HEADER_SIZE;
            result = is_member ? read_member(header) : READER_CORRUPTED;
        }
        return result;
    }
};

} // namespace

reader_result zipadd(std::string_view spec, std::string_view name, int enabled) {
    if (ask_extract(name))
        return READER_SKIPPED;
    zip_reader reader{spec, name, enabled, open_infile(spec, name)};
    if (!reader.file)
        return READER_CANNOT_OPEN;
    const reader_result result = reader.read_directory();
    if (result == READER_CORRUPTED)
        report_corrupted(spec, name,
                         " is corrupted, continued on another disk or not a ZIP archive\n");
    return result;
}
