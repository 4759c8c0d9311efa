// The name, number and date prompts.
#include "console/editor.h"

#include "console/keyboard.h"
#include "console/messages.h"
#include "console/text.h"
#include "platform/clock.h"

#include <cstdio>
#include <optional>

namespace {

constexpr unsigned PROMPT_FLAGS = EDIT_MACROS | EDIT_SHOWN | EDIT_BEEP;

// Reads into the shared date variables through date_parts, so the order follows the date style,
// and a rejected text may still have changed them.
std::optional<word> parse_date(const char* text) {
    if (std::sscanf(text, "%d/%d/%d", date_parts[0], date_parts[1], date_parts[2]) != 3 ||
        date_year < 0)
        return {};
    // 79 becomes 2079, 87 becomes 1987, and 1987 is taken as it stands.
    const int year = date_year < 80     ? date_year + 2000
                     : date_year > 1900 ? date_year
                                        : date_year + 1900;
    if (date_month < 1 || date_month > 12 || date_day < 1 || date_day > 31 ||
        year < FIRST_DOS_YEAR || year > LAST_DOS_YEAR)
        return {};
    return pack_stamp({year, date_month, date_day}).date;
}

} // namespace

heap_text getname(int len, bool upper, std::string_view initial) {
    below_used = true;
    std::string padded(initial);
    // Fills up with zeros, or cuts a longer initial text, so that the buffer has room for `len`
    // characters when edit_field changes it in place.
    padded.resize(len);
    heap_text text;
    if (!text.assign(padded)) {
        hit_any_key("Out of memory in getname");
        esc_flag = true;
        return {};
    }
    edit_field(len, len, AT_CURSOR, 0, text.get(), PROMPT_FLAGS | (upper ? +EDIT_UPPER : 0));
    if (esc_flag) {
        get_curpos();
        // The message takes 23 columns; with fewer than 24 left it starts on a new line.
        if (scr_cols - cur_col < 24)
            newline();
        put_prompt("*** Command aborted ***\n");
    }
    // An empty answer and Esc both give an empty result; esc_flag tells them apart.
    if (esc_flag || text.view().empty())
        text.reset();
    return text;
}

// The name is edited in its own buffer and trimmed before the picker sees it. EDIT_TAB is
// requested only when a picker is installed, since KEY_TAB leads straight to calling it.
int edit_path(path_name& name) {
    const int key = edit_field(path_name::capacity, path_name::capacity, AT_CURSOR, 0, name.data(),
                               EDIT_MACROS | EDIT_BEEP | (file_picker ? +EDIT_TAB : 0));
    rtrim(name.data());
    if (key == KEY_TAB)
        file_picker(name);
    return key;
}

void report_long_name(std::string_view name) {
    hit_any_key("File name is longer than 60 characters, not used:\n" + std::string(name));
}

// An empty answer gives the default without an error. Text such as "12x" or a value out of range
// also gives the default, but beeps and sets num_error, so callers have to look at that flag.
std::int64_t getnum(std::int64_t default_value, int width, std::int64_t lowest,
                    std::int64_t highest) {
    num_error = false;
    std::string text(width + 1, '\0');
    edit_field(width, width, AT_CURSOR, 0, text.data(), PROMPT_FLAGS);
    if (!text[0])
        return default_value;
    char* end = nullptr;
    const std::int64_t value = std::strtoll(text.c_str(), &end, 10);
    if (*end == '\0' && value >= lowest && value <= highest)
        return value;
    beep();
    num_error = true;
    return default_value;
}

word get_date(std::string_view which, word default_date) {
    // The month-name style has no pattern for typing, so dd/mm/yy is shown instead.
    const char* pattern = date_style_names[date_style < DATE_MONTH_NAME ? date_style : +DATE_DMY];
    for (;;) {
        prompt_strings({"Enter ", which, " date (", pattern, "): (no limit)"});
        // "(no limit)" is 10 characters long, so this returns to its start and the date is typed
        // over it.
        move_or_blank(-10);
        const heap_text answer = getname(10, true);
        if (!answer)
            return default_date;
        if (const auto date = parse_date(answer.get()))
            return *date;
        print_line("\nInvalid date");
    }
}

void get_date_range(word& earliest, word& latest) {
    earliest = get_date("earliest", 0);
    // After Esc at the first question, `latest` keeps its value, though `earliest` has already
    // been set to 0.
    if (!esc_flag)
        latest = get_date("latest", 0xFFFF);
}
