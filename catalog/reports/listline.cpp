/*
 * Turns an entry of the selection into text. load_entry sets cur_index, cur_rec and prev_rec,
 * which list_line and export_line then read, so it has to run before them. list_line fills
 * line_text with columns of fixed width and lets wrap_text append the other fields, handing on the
 * count of continuation lines so far. export_line builds separated fields in the same buffer, but
 * writes them out itself. fixed_width has to be brought up to date by list_width whenever other
 * columns are switched on.
 */
#include "catalog/reports/listline.h"

#include "catalog/model/settings.h"
#include "catalog/reports/output.h"
#include "console/text.h"

const std::array<const char*, 13> month_names = {
    "illegal month", "January", "February",  "March",   "April",    "May",     "June",
    "July",          "August",  "September", "October", "November", "December"};

namespace {

// For 0 to 99.
void append_two_digits(std::string& text, int value, char fill) {
    text += value < 10 ? fill : static_cast<char>('0' + value / 10);
    text += static_cast<char>('0' + value % 10);
}

// Compares with the entry just before in the selection, so the first of several namesakes gets a
// blank and the rest a star, provided that they stand next to each other.
char duplicate_flag() {
    return prev_rec && prev_rec->same_name(*cur_rec) ? '*' : ' ';
}

std::string archive_name() {
    return cur_rec->is_member()
               ? format_name(archive_of(*cur_rec).name, archive_of(*cur_rec).ext, NAME_DOTTED)
               : "";
}

void append_file_columns() {
    line_text += pad_to(format_name(cur_rec->name, cur_rec->ext, name_style), NAME_WIDTH);
    if (print_dup)
        line_text += duplicate_flag();
    if (print_size)
        line_text += format_count(size_width(), cur_rec->size);
    if (!print_date)
        return;
    line_text.append("  ").append(format_date(cur_rec->date));
    if (!print_time)
        return;
    unpack_date(cur_index);
    append_two_digits(line_text += "  ", time_hour, ' ');
    append_two_digits(line_text += ':', time_min, '0');
    if (print_seconds)
        append_two_digits(line_text += ':', time_sec, '0');
}

// What the entry stands for, and its name unless that has a column of its own.
void append_id_columns() {
    const bool of_disk = cur_rec->subdir == 0;
    const std::string_view name =
        of_disk ? disk_of(*cur_rec).name.view() : directory_of(*cur_rec).view();
    const bool has_column = of_disk ? show_volume : print_subdir;
    std::string text;
    // Both words take 13 characters, one more than NAME_WIDTH, so the test is true when word and
    // name fit together: at a fixed_width of 30, names of up to 17. A longer name goes without the
    // word.
    if (has_column || std::ssize(name) + NAME_WIDTH < fixed_width)
        text = of_disk ? "Volume label " : "Subdirectory ";
    if (!has_column)
        text += name;
    line_text += pad_to(text, fixed_width);
}

std::size_t line_start() {
    // When nothing has wrapped yet, rfind gives npos, and adding 1 makes that 0, the start of the
    // text.
    return line_text.rfind(CODE_WRAP) + 1;
}

} // namespace

void disarm(std::string& text) {
    std::ranges::replace_if(
        text, [](char c) { return c == CODE_WRAP || (c >= '\t' && c <= '\r'); }, ' ');
}

std::string disarmed(std::string_view text) {
    std::string copy(text);
    disarm(copy);
    return copy;
}

void load_entry(count_t position) {
    cur_index = selected_index(position);
    cur_rec = &file_table[cur_index];
    // Not remembered from the line before: the pager may have jumped here.
    prev_rec = position > 0 ? &file_table[selected_index(position - 1)] : nullptr;
}

void set_date_parts(word date) {
    const calendar_time day = unpack_stamp({date, 0});
    date_day = day.day;
    date_month = day.month;
    date_year = day.year % 100;
}

void unpack_date(count_t index) {
    set_date_parts(file_table[index].date);
    const calendar_time moment = unpack_stamp({0, file_table[index].time});
    time_hour = moment.hour;
    time_min = moment.minute;
    time_sec = moment.second;
}

std::string format_date(word date) {
    // date_parts points to the day, month and year in the order to print them, so these have to be
    // filled before it is read.
    set_date_parts(date);
    std::string text;
    append_two_digits(text, *date_parts[0], ' ');
    const char separator = date_style == DATE_MONTH_NAME ? '-' : '/';
    text += separator;
    // A month of 0 or above 12 takes entry 0 and prints as "ill".
    if (date_style == DATE_MONTH_NAME)
        text.append(month_names[date_month <= 12 ? date_month : 0], 3);
    else
        append_two_digits(text, *date_parts[1], ' ');
    text += separator;
    append_two_digits(text, *date_parts[2], ' ');
    return text;
}

int size_width() {
    return thousands_sep ? 10 : 8;
}

void list_width() {
    // The sums have to match what append_file_columns writes and the headings in column_header.
    // With the flag, a size without separators, a numeric date and a time without seconds, that is
    // 12 + 1 + 8 + 10 + 7 = 38.
    fixed_width = NAME_WIDTH + (print_dup ? 1 : 0) + (print_size ? size_width() : 0);
    if (print_date)
        fixed_width += (date_style == DATE_MONTH_NAME ? 11 : 10) + (!print_time     ? 0
                                                                    : print_seconds ? 10
                                                                                    : 7);
}

std::string column_header() {
    std::string text = "  File name ";
    if (print_dup)
        text += ' ';
    if (print_size)
        text += thousands_sep ? "      Size" : "    Size";
    if (print_date)
        text += !print_time     ? "   Updated"
                : print_seconds ? "     Last updated   "
                                : "    Last updated ";
    if (print_date && date_style == DATE_MONTH_NAME)
        text += ' ';
    if (show_volume)
        text += "  Disk volume";
    if (print_subdir)
        text += " Subdirectory";
    return text;
}

std::array<listed_text, 2> text_order(const filerec& entry) {
    const listed_text comment{entry.comment.view(), print_comment != 0};
    const listed_text category{entry.category.view(), print_category != 0};
    return comments_first ? std::array{comment, category} : std::array{category, comment};
}

int list_line() {
    line_text.clear();
    if (cur_rec->is_id())
        append_id_columns();
    else
        append_file_columns();
    if (show_volume)
        line_text.append("  ").append(disk_of(*cur_rec).name);
    // The fixed columns never wrap; what passes the page width is cut. The bytes are disarmed
    // before wrap_text adds its own CODE_WRAPs, since a stray one would be taken for the start of
    // a line.
    line_text.resize(std::min<std::size_t>(line_text.size(), page_width));
    disarm(line_text);

    const auto [first, second] = text_order(*cur_rec);
    const bool has_text = first.prints() || second.prints();
    int lines =
        wrap_text(directory_of(*cur_rec).view(), 0, print_subdir, false, true, width_subdir, 0);
    // A file outside an archive gets an empty field, to keep the columns after it aligned.
    if (cur_rec->is_member() || has_text)
        lines +=
            wrap_text(archive_name(), arc_delim, print_archive, false, true, width_archive, lines);
    // An empty first text is still passed on when the second prints, because with a width_text
    // above 0 it then fills its column with blanks.
    if (has_text)
        lines += wrap_text(first.text, text_delim, first.on, text_newline, true, width_text, lines);
    lines += wrap_text(second.text, 0, second.on, text_newline, true, 0, lines);
    return 1 + lines;
}

int wrap_text(std::string_view text, int delimiter, bool enabled, bool new_line, bool may_wrap,
              int width, int lines_used) {
    // An empty field is left out, unless it has a width to fill on the current line.
    if (!enabled || lines_used > max_wrap || (text.empty() && (new_line || width == 0)))
        return 0;

    std::string field = disarmed(text);
    // The delimiter is 1 for round, 2 for angle and 3 for square brackets; 0 adds none.
    if (delimiter != 0 && !text.empty())
        field = "(<["[delimiter - 1] + field + ")>]"[delimiter - 1];
    field.erase(0, field.find_first_not_of(' '));
    // The closing bracket is part of the field by now, so a field that is too long loses it.
    if (width > 0)
        field.resize(width, ' ');

    int added = 0;
    // An indentation as wide as the page leaves nothing to continue on.
    const auto line_left = [&] {
        return lines_used + added < max_wrap && wrap_indent < page_width;
    };
    const auto room = [&] {
        // Just the last output line counts. The indentation of a continuation line is not in
        // line_text, as the output routines add it, so room has to subtract it.
        const int used = static_cast<int>(line_text.size() - line_start());
        return page_width - (lines_used + added > 0 ? wrap_indent : 0) - used;
    };
    const auto break_line = [&] {
        line_text += CODE_WRAP;
        ++added;
    };

    line_text += "  ";
    if (room() <= 0) {
        // room() is zero or negative here, so this takes back the part of the two blanks that
        // passes the page: a line of 78 on a page of 79 keeps one of them. The field then starts
        // on a new line, or is dropped if no line is left.
        line_text.resize(line_text.size() + room());
        new_line = true;
    }
    if (new_line && !line_left())
        return 0;
    if (new_line)
        break_line();

    // Example with room for 10: "alpha beta gamma" has a blank at position 10, just past the last
    // column, so "alpha beta" stays and "gamma" moves on. The search may include that position
    // because the blank itself is not written. After a break there is room for at least one
    // character, as line_left has checked the indentation, so the loop moves forward.
    while (std::ssize(field) > room() && may_wrap && width == 0 && line_left()) {
        // Break at a blank. Without one, a field moves to a new line whole before it is cut.
        std::size_t fits = field.rfind(' ', room());
        if (fits == field.npos)
            fits = added == 0 ? 0 : room();
        line_text.append(field, 0, fits);
        break_line();
        field.erase(0, field.find_first_not_of(' ', fits));
    }
    // Whatever is still too long is cut here: a field that may not wrap, or the rest once max_wrap
    // is reached.
    line_text.append(field, 0, room());
    return added;
}

void export_line() {
    const bool is_id = cur_rec->is_id();
    std::string& line = line_text;
    line.clear();
    const auto add = [&](std::string_view text, bool quote) {
        append_export_field(line += export_sep, text, quote);
    };
    const auto add_number = [&](std::uint32_t value) {
        // An ID entry has no numbers to show, but its empty fields keep the later ones in their
        // places.
        add(is_id ? "" : std::to_string(value), false);
    };

    append_export_field(line, cur_rec->name, quote_all);
    add(is_id ? ".ID" : cur_rec->ext.view(), quote_all);
    if (print_dup)
        add(std::string(is_id ? 0 : 1, duplicate_flag()), false);
    if (print_size)
        add_number(cur_rec->size);
    if (print_date) {
        unpack_date(cur_index);
        // Day, month and year become three fields, in the configured order.
        for (const int* part : date_parts)
            add_number(*part);
        if (print_time) {
            add_number(time_hour);
            add_number(time_min);
            if (print_seconds)
                add_number(time_sec);
        }
    }
    if (show_volume)
        add(disk_of(*cur_rec).name, true);
    if (print_subdir)
        add(directory_of(*cur_rec).view(), quote_all);
    if (print_archive)
        add(archive_name(), quote_all);

    // Trailing blanks that are separators have to stay when more fields follow them.
    const auto texts = text_order(*cur_rec);
    // With a blank as separator, empty fields at the end are nothing but blanks; cutting them
    // would shift the comment or category that follows into an earlier field.
    if (export_sep != ' ' || (!texts[0].on && !texts[1].on))
        line.resize(without_trailing_blanks(line).size());
    put_field(static_cast<int>(line.size()), line, TO_LIST);
    for (const listed_text& text : texts)
        if (text.on)
            export_str(text.text, TO_LIST);
}
