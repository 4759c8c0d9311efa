/*
 * Turns the bytes of a comment file into lines and cuts each line into name, extension, comment
 * and category by column. read_tline() builds the line in work_buf and split_line() hands out
 * views into it, so its comment and category last only until that buffer is written again. The
 * name and extension are taken from separate upper-case strings.
 */
#include "catalog/comments/importline.h"

#include "catalog/model/settings.h"
#include "console/workbuf.h"
#include "platform/ascii.h"

namespace {

constexpr std::size_t TAB_STOP = 8;

// NO_COLUMN and a column beyond the end of a short line both give an empty text.
std::string_view from_column(std::string_view line, int column) {
    return column >= 0 && column < std::ssize(line) ? line.substr(column) : std::string_view();
}

std::string word_at(std::string_view line, int column) {
    const std::string_view rest = from_column(line, column);
    return upper_case(rest.substr(0, rest.find(' ')));
}

bool is_invisible(unsigned char byte) {
    return byte <= ' ' || byte == 0x7F || byte == 0xFF;
}

// A text runs up to the name or the other text, whichever is next, or else to the end of the line.
std::string_view get_column(std::string_view line, int first, const import_layout& layout,
                            std::size_t maximum) {
    // With the name at 0, the comment at 13 and the category at 40, the comment is cut at 40 and
    // the category runs to the end of the line.
    for (const int column : {layout.name, layout.comment, layout.category})
        if (column > first)
            line = line.substr(0, column);
    std::string_view text = from_column(line, first);
    // For a text of blanks alone the search finds nothing, and std::min turns that into an empty
    // text instead of a position out of range.
    text = text.substr(std::min(text.find_first_not_of(' '), text.size()), maximum);
    while (!text.empty() && is_invisible(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<std::string_view> read_tline(dos_stream& stream, bool strip) {
    const std::size_t longest = work_buf.size() - 2;
    std::size_t length = 0;
    const auto keep = [&](int byte) {
        // Stripping can make these out of any text. Each would end a comment in the database file.
        const bool ends_text = byte == '\0' || byte == '\n' || byte == '\r';
        if (length < longest)
            work_buf[length++] = static_cast<char>(ends_text ? ' ' : byte);
    };
    int byte = 0;
    // A line too long for the buffer is still read to its end, so the next call starts on a new
    // line. A tab at length 5 adds three blanks, one at length 8 adds eight.
    while ((byte = stream.get()) != EOF && byte != '\n') {
        if (byte != '\t')
            keep(strip ? byte & 0x7F : byte);
        else
            for (auto blanks = TAB_STOP - length % TAB_STOP; blanks > 0; --blanks)
                keep(' ');
    }
    // A last line without a newline still counts, and an empty line gives an empty text rather
    // than none.
    if (stream.failed() || (byte == EOF && length == 0))
        return {};
    return std::string_view(work_buf.data(), length);
}

import_line split_line(std::string_view line, const import_layout& layout) {
    std::string name = word_at(line, layout.name);
    std::string ext = word_at(line, layout.ext);
    // "README.TXT" splits into "README" and "TXT". Without a dot, find() returns a value far above
    // the capacity and the word stays whole.
    if (const std::size_t dot = name.find('.');
        layout.ext == NO_COLUMN && dot <= file_name::capacity) {
        ext = name.substr(dot + 1);
        name.resize(dot);
    }
    return {{name},
            {ext},
            get_column(line, layout.comment, layout, max_comment),
            get_column(line, layout.category, layout, max_category)};
}
