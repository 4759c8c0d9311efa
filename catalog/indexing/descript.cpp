/*
 * Reads a directory's DESCRIPT.ION and hands its descriptions to the files and subdirectories they
 * name. read_descript first maps names to the texts to be filled, then has descript_line step
 * through the file by byte position, one line per call, and looks up each name. A line's text is a
 * view into work_buf, so it must be stored before the next line is read.
 */
#include "catalog/indexing/descript.h"

#include "catalog/model/settings.h"
#include "console/keyboard.h"
#include "console/lineio.h"
#include "console/messages.h"
#include "console/workbuf.h"
#include "platform/files.h"

#include <unordered_map>

namespace {

constexpr std::size_t LINE_READ = 134;
constexpr std::size_t NAME_FIELD = 13;

bool is_line_end(int byte) {
    return byte == '\r' || byte == '\n';
}

bool move_to(dos_stream& stream, std::int64_t position) {
    return fseek_fast(stream, position - stream.tell(), SEEK_CUR) == 0;
}

// Where the line after the one holding `position` starts, or -1.
std::int64_t next_line(dos_stream& stream, std::int64_t position) {
    int byte = move_to(stream, position) ? stream.get() : EOF;
    while (byte != EOF && byte != CTRL_Z && !is_line_end(byte))
        byte = stream.get();
    if (!is_line_end(byte))
        return -1;
    // The byte just read may be a CR with its LF still to come, so a second line-end byte is
    // skipped as well.
    position = stream.tell();
    return position + is_line_end(stream.get());
}

std::string key_of(std::string_view name, std::string_view ext) {
    return std::string(name).append(ext.empty() ? "" : ".").append(ext);
}

struct recipient {
    heap_text* text;
    bool first_line_counts; // otherwise the last
};

std::unordered_map<std::string, recipient> recipients(count_t first,
                                                      std::span<subdirectory> subdirs) {
    // emplace keeps the first entry of a key, so a file wins over a subdirectory of the same name.
    // The pointers reach into file_table and `subdirs`, which must not move while the map is in
    // use.
    std::unordered_map<std::string, recipient> by_name(nfiles - first + subdirs.size());
    for (count_t index = first; index < nfiles; ++index)
        if (filerec& entry = file_table[index]; !entry.is_member())
            by_name.emplace(key_of(entry.name, entry.ext), recipient{&entry.comment, false});
    for (subdirectory& subdir : subdirs)
        by_name.emplace(subdir.name, recipient{&subdir.description, true});
    return by_name;
}

} // namespace

bool descript_line(dos_stream& stream, std::int64_t& position, description& line) {
    if (position < 0 || !move_to(stream, position))
        return false;
    const std::string_view bytes(work_buf.data(), stream.read(work_buf.data(), LINE_READ));
    if (bytes.empty())
        return false;

    line = {};
    std::size_t start = std::min(NAME_FIELD + 1, bytes.size());
    if (const std::size_t blank = bytes.substr(0, NAME_FIELD).find(' '); blank != bytes.npos) {
        const std::string field = upper_case(bytes.substr(0, blank));
        line.name = field.substr(0, field.find('.'));
        if (line.name != field)
            line.ext = field.substr(field.rfind('.') + 1);
        start = blank + 1;
    }
    // After a Ctrl-D come other programs' notes about the file.
    const std::string_view rest = bytes.substr(start);
    const std::string_view text = rest.substr(0, rest.find_first_of({"\n\r\x04\x1A\0", 5}));
    line.text = text.substr(0, max_comment);
    // Counts the text before it is cut to max_comment. For "README.TXT Read first" plus CR LF at
    // position 0, start is 11 and the text has 10 bytes, so the search begins at 21 and the next
    // line at 23.
    position = next_line(stream, position + static_cast<std::int64_t>(start + text.size()));
    return true;
}

int read_descript(const std::string& dir, count_t first, std::span<subdirectory> subdirs) {
    if (!opt_descriptions)
        return 0;
    dos_stream file = dos_open(dir + "DESCRIPT.ION", stream_mode::binary);
    if (!file)
        return 0;
    auto waiting = recipients(first, subdirs);
    description line;
    for (std::int64_t position = 0; descript_line(file, position, line);) {
        const auto found = waiting.find(key_of(line.name, line.ext));
        if (found == waiting.end())
            continue;
        if (!set_text(*found->second.text, line.text)) {
            stop_flag = true;
            hit_any_key("Out of memory while processing 4/NDOS descriptions");
            return 1;
        }
        // A file stays in the map, so a later line for it replaces an earlier one.
        if (found->second.first_line_counts)
            waiting.erase(found);
    }
    return 0;
}
