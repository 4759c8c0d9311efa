/*
 * Reads and writes the configuration file by walking the same tables in the same order, so a
 * change to read_configuration needs its counterpart in write_configuration. The file holds the
 * signature, drive letters, macros, flags, archive switches, values, colours, exceptions and four
 * texts. Flags and values are lists closed by a 0 byte and may differ in length from the tables
 * here; the other parts have no such slack. Values are forced into range as they arrive, and
 * settings derived from them are brought up to date before read_values returns.
 */
#include "catalog/storage/configfile.h"

#include "catalog/model/edition.h"
#include "catalog/model/readerrows.h"
#include "catalog/model/settings.h"
#include "catalog/storage/dbrecords.h"
#include "catalog/storage/filenames.h"
#include "console/callbacks.h"
#include "console/critical.h"
#include "console/display.h"
#include "console/editor.h"
#include "console/lineio.h"
#include "console/macros.h"
#include "console/messages.h"
#include "console/text.h"
#include "console/workbuf.h"
#include "platform/files.h"
#include "platform/save.h"

#include <span>
#include <vector>

// clang-format off
const std::array<word*, 46> cfg_flags = {
    /*  0 */ &print_archive, &opt_auto_category, &opt_auto_comment, &print_category,
    /*  4 */ &opt_shell_prompt, &comments_first, &print_comment, &opt_self_test,
    /*  8 */ &print_date, &opt_dummy_tree, &print_dup, &opt_archive_comments,
    /* 12 */ &opt_ibm_fkeys, &opt_swap_pages, &opt_id_entries, &opt_bak_files,
    /* 16 */ &text_newline, &opt_page_pause, &opt_query_extract, &opt_ask_replace,
    /* 20 */ &print_seconds, &alarm_off, &print_size, &opt_snow,
    /* 24 */ &opt_strip_high_bit, &print_subdir, &print_time, &opt_spare,
    /* 28 */ &opt_form_feeds, &opt_mouse, &opt_raw_mode, &opt_use_color,
    /* 32 */ &print_volume, &opt_index_hidden, &opt_bios_kbd, &opt_bios_size,
    /* 36 */ &opt_skip_backed_up, &opt_manual_menus, &opt_dos_prompts, &opt_landscape,
    /* 40 */ &opt_ps_disk, &opt_postscript, &opt_descriptions, &opt_ignore_arc_ext,
    /* 44 */ &stable_sort, &opt_merge_sort,
};

// A setting is known in the file by its position alone, so new ones belong at the end: one put in
// the middle would shift the meaning of what follows in existing files. The three standard limits
// have to stay in order, because read_values takes the last as the sign that the others are in.
const std::array<word*, 40> cfg_values = {
    /*  0 */ &width_archive, &arc_delim, &opt_bottom_margin, &text_delim,
    /*  4 */ &width_text, &scr_method, &name_style, &blank_after,
    /*  8 */ &blank_between, &opt_left_margin, &opt_paper_length, &standard_limit_words[0],
    /* 12 */ &standard_limit_words[1], &standard_limit_words[2], &mouse_sens, &opt_paper_width,
    /* 16 */ &video_seg, &screen_height, &screen_width, &width_subdir,
    /* 20 */ &opt_top_margin, &date_style, &size_ax, &exit_ax,
    /* 24 */ &extended_limit_words[0], &extended_limit_words[1], &extended_limit_words[2],
    /* 27 */ &extended_limit_words[3], &extended_limit_words[4], &extended_limit_words[5],
    /* 30 */ &size_bx, &exit_bx, &printer_port, &max_wrap,
    /* 34 */ &wrap_indent, &max_category, &max_comment_word, &ps_line_extra,
    /* 38 */ &ps_font_size, &thousands_sep,
};
// clang-format on

namespace {

// The first eight characters, "MRVCONfi", have to match; the ninth is written but may differ when
// read.
constexpr std::string_view SIGNATURE = "MRVCONfig";
constexpr std::size_t SIGNATURE_COMPARED = 8;

// The settings that serve as indexes or sizes. set_date_order looks after the date style.
const struct {
    // Compared by address with the setting just read, so the rows may stand in any order. A value
    // outside the range moves to the nearer end: an arc_delim of 9 becomes 3.
    const word* setting;
    word lowest;
    word highest;
} ranges[] = {
    {&arc_delim, 0, 3},
    {&text_delim, 0, 3},
    {&scr_method, SCR_DOS, SCR_AUTO},
    {&name_style, NAME_COLUMNS, NAME_DOTTED},
    {&screen_height, SMALLEST_SCREEN.rows, LARGEST_SCREEN.rows},
    {&screen_width, SMALLEST_SCREEN.cols, LARGEST_SCREEN.cols},
    {&printer_port, 0, std::size(printer_names) - 2},
    {&max_wrap, 0, MOST_WRAPPED_LINES},
    {&wrap_indent, 0, WIDEST_WRAP_INDENT},
    {&max_category, 0, LONGEST_NEW_CATEGORY},
    {&max_comment_word, 0, DB_LONGEST_LINE},
    {&thousands_sep, 0, 3},
};

constexpr drive_texts* drives[] = {&drive1, &drive2, &label_drive};

// Gives a plain array the form that read_flags and write_flags take. The result holds pointers to
// the rows, so it must not outlive them.
std::vector<word*> switches_of(std::span<word> rows) {
    std::vector<word*> switches;
    for (word& row : rows)
        switches.push_back(&row);
    return switches;
}

// The setting keeps its value unless the whole line is there.
template <std::size_t N> bool read_text(dos_stream& file, fixed_text<N>& setting) {
    fixed_text<N> line;
    if (!get_line(line.data(), N + 1, file))
        return false;
    setting = line;
    return true;
}

// A list ends with a 0 byte, which may come before or after the end of the table.
template <class ReadEntry>
bool read_list(dos_stream& file, std::span<word* const> table, int extra, ReadEntry read_entry) {
    // With three settings, the bytes Y N 0 set two and leave the third alone. Y N Y M 0 sets
    // three, and skip_to_nul then takes the M and the 0. A file that ends inside the table is an
    // error; one that ends during the skip is not.
    for (word* setting : table) {
        const int first = file.get();
        if (first == 0)
            return true;
        if (first == EOF || !read_entry(first, *setting))
            return false;
    }
    skip_to_nul(file, extra);
    return true;
}

bool read_flags(dos_stream& file, std::span<word* const> table) {
    return read_list(file, table, 0, [](int character, word& setting) {
        setting = ynm_value(character);
        return true;
    });
}

bool read_values(dos_stream& file) {
    bool limits_read = false;
    bool comment_read = false;
    const bool complete = read_list(file, cfg_values, sizeof(word), [&](int, word& setting) {
        if (!get_word(file, setting))
            return false;
        limits_read |= &setting == &standard_limit_words.back();
        comment_read |= &setting == &max_comment_word;
        for (const auto& range : ranges)
            if (range.setting == &setting)
                setting = std::clamp(setting, range.lowest, range.highest);
        return true;
    });
    // These steps run even if the list broke off, so that derived settings agree with the values
    // that did arrive.
    if (limits_read)
        limits_from_words();
    // max_comment_word keeps what the file said. If it is 2000 where LONGEST_COMMENT is 1023,
    // max_comment becomes 1023 and write_configuration still puts back 2000.
    if (comment_read)
        max_comment = std::min(max_comment_word, LONGEST_COMMENT);
    set_date_order();
    return complete;
}

bool read_drives(dos_stream& file) {
    for (drive_texts* drive : drives) {
        const int byte = file.get();
        if (byte == EOF)
            return false;
        // A byte that is no letter leaves the drive as it was.
        if (const char letter = to_upper(static_cast<char>(byte)); is_letter(letter))
            drive->set_letter(letter);
    }
    return true;
}

bool read_colors(dos_stream& file) {
    // Read into a copy, so a file that ends among the colours changes none of them. Each run of
    // COLOR_SLOTS entries shares one limit in colour_max.
    auto read = colors;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!get_word(file, read[i]))
            return false;
        read[i] = std::min(read[i], colour_max[i / COLOR_SLOTS]);
    }
    colors = read;
    apply_colors(true);
    set_color(COLOR_NORMAL);
    return true;
}

enum class outcome { complete, damaged, out_of_memory };

outcome read_exceptions(dos_stream& file) {
    free_list(exception_list);
    // `tail` points to the link that the next node goes into, which keeps the file's order without
    // a search for the end. The old list is gone by now, so after an error the list holds the
    // nodes read so far.
    for (spec_node** tail = &exception_list;; tail = &(*tail)->next) {
        spec_node node;
        if (!read_text(file, node.name) || !read_text(file, node.ext))
            return outcome::damaged;
        if (node.deleted())
            return outcome::complete;
        if (!append_spec(*tail, node.name, node.ext))
            return outcome::out_of_memory;
    }
}

// The menu edits the text after the drive, so there has to be one.
bool read_start_path(dos_stream& file) {
    const bool complete = read_text(file, start_path);
    // A colon at index 1 means there is a drive: "C:\DATA" stays, while "\DATA" becomes "A:\DATA".
    if (start_path.view().find(':') != 1)
        start_path = {std::string("A:").append(start_path)};
    return complete;
}

outcome read_configuration(dos_stream& file) {
    fixed_text<SIGNATURE.size()> signature;
    if (!read_text(file, signature) ||
        !signature.view().starts_with(SIGNATURE.substr(0, SIGNATURE_COMPARED)) ||
        !read_drives(file) ||
        !std::ranges::all_of(macro_table,
                             [&](macro_text& macro) { return read_text(file, macro); }) ||
        !read_flags(file, cfg_flags))
        return outcome::damaged;
    set_rawmode(MODE_RAW);
    if (!read_flags(file, switches_of(arc_switches)) || !read_values(file) || !read_colors(file))
        return outcome::damaged;
    if (const outcome exceptions = read_exceptions(file); exceptions != outcome::complete)
        return exceptions;
    if (!read_text(file, auto_category) || !read_start_path(file) ||
        !read_text(file, sel_default) || !read_text(file, sort_default))
        return outcome::damaged;
    read_flags(file, switches_of(sfx_switches)); // optional, and never written
    return outcome::complete;
}

// Writes 0 as N, 1 as Y and anything higher as M, which ynm_value turns back into 0, 1 and 2. The
// cap also keeps the index inside the string.
void write_flags(dos_stream& file, std::span<word* const> table) {
    for (const word* setting : table)
        file.put("NYM"[std::min<word>(*setting, 2)]);
    file.put('\0');
}

// A stream that has failed takes no more bytes, so one check at the end covers every write.
void write_configuration(dos_stream& file) {
    put_line(SIGNATURE, file);
    for (const drive_texts* drive : drives)
        file.put(drive->letter());
    for (const macro_text& macro : macro_table)
        put_line(macro, file);
    write_flags(file, cfg_flags);
    write_flags(file, switches_of(arc_switches));
    limits_to_words();
    // Kept as read, unless the value in force has been changed since.
    if (max_comment != std::min(max_comment_word, LONGEST_COMMENT))
        max_comment_word = max_comment;
    // The reader looks at the V only to see that it is not 0, the byte that ends the list.
    for (const word* setting : cfg_values) {
        file.put('V');
        put_word(file, *setting);
    }
    file.put('\0');
    // No count and no end mark go with the colours, so the size of `colors` is part of the file
    // format.
    for (const word color : colors)
        put_word(file, color);
    for (const spec_node* node = exception_list; node; node = node->next) {
        put_line(node->name, file);
        put_line(node->ext, file);
    }
    // An empty name and an empty extension, the node at which read_exceptions stops.
    file.write("\n\n");
    for (const std::string_view text :
         {auto_category.view(), start_path.view(), sel_default.view(), sort_default.view()})
        put_line(text, file);
}

} // namespace

int getconf(int mode) {
    below_used = true;
    if (mode == CONFIG_ASK_NAME) {
        get_cnfname(FOR_INPUT);
        if (esc_flag)
            return 1;
    }
    if (Readychk(cnf_name))
        return 1;
    // Binary, because the words and 0 bytes must arrive unchanged.
    dos_stream file = dos_open_named(cnf_name, stream_mode::binary);
    if (!file) {
        hit_any_key(work_format("Configuration file %s not found.\nConfiguration unchanged",
                                cnf_name.c_str()),
                    MSG_QUIET);
        return 1;
    }

    prefer_long_name(cnf_name);
    const outcome result = read_configuration(file);
    // After damage scr_method may not have been read, so the display goes back to startup_type.
    // When memory ran out, the values had already been read, and scr_method is used.
    set_display(result == outcome::damaged ? startup_type : scr_method);
    clr_screen();
    if (result == outcome::complete) {
        prompt_strings({"Configuration initialized from file ", cnf_name, "\n"});
        return 0;
    }
    if (result == outcome::out_of_memory) {
        hit_any_key("Out of memory in getconf");
    } else {
        hit_any_key(work_format("\nError reading configuration file %s", cnf_name.c_str()),
                    MSG_NO_WAIT);
        hit_any_key("possibly created by a previous version of MORVALIS?", MSG_QUIET);
    }
    return 1;
}

void putconf() {
    get_cnfname(FOR_OUTPUT);
    if (esc_flag || name_has_blank(cnf_name.data()) || Readychk(cnf_name))
        return;

    file_replacement file;
    // The hook covers just the opening of the new file; crit_read then tells whether a critical
    // error was the cause and so picks the message.
    crit_hook();
    const bool created = file.begin(cnf_name);
    crit_unhook();
    if (!created) {
        hit_any_key(crit_read() ? "Can't write, check disk for write protection"
                                : work_format("Unable to open %s, configuration info not saved",
                                              cnf_name.c_str()));
        return;
    }
    write_configuration(file.stream());
    // commit is reached only after finish has succeeded, so a failed write does not get that far.
    if (file.finish() && file.commit() == file_replacement::result::done)
        prompt_strings({"\nConfiguration file ", cnf_name, " saved"});
    else
        hit_any_key("Error writing configuration file");
}

// The extra bytes are counted off and not tested, because a word such as 5 contains a 0 byte that
// would look like the end of the list. The end of the file also stops the loop, since get then
// returns a negative value.
void skip_to_nul(dos_stream& stream, int extra) {
    while (stream.get() > 0)
        for (int i = 0; i < extra; ++i)
            stream.get();
}

word ynm_value(int character) {
    return character == 'Y' ? 1 : character == 'M' ? 2 : 0;
}

// Call this after a change to date_style, since date_parts does not follow by itself. A style
// beyond the last one falls back to month, day, year; the month-name style shares day, month, year
// with the remaining one.
void set_date_order() {
    if (date_style > DATE_MONTH_NAME)
        date_style = DATE_MDY;
    if (date_style == DATE_MDY)
        date_parts = {&date_month, &date_day, &date_year};
    else if (date_style == DATE_YMD)
        date_parts = {&date_year, &date_month, &date_day};
    else
        date_parts = {&date_day, &date_month, &date_year};
}
