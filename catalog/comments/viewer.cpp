#include "catalog/comments/viewer.h"

#include "catalog/comments/editscreen.h"
#include "catalog/model/settings.h"
#include "catalog/readers/readers.h"
#include "console/callbacks.h"
#include "console/critical.h"
#include "console/display.h"
#include "console/keyboard.h"
#include "console/lineio.h"
#include "console/messages.h"
#include "console/text.h"
#include "console/workbuf.h"
#include "platform/search.h"

namespace {

constexpr int LINE_LENGTH = 79;

void complain(std::string_view message) {
    hit_any_key(message, MSG_BOTTOM | MSG_QUIET);
}

// A disk without a label may be the right one.
bool is_right_disk(const filerec& entry) {
    const crit_capture capture;
    const heap_text label = filedirx(drive1.wildcard, ATTR_LABEL, INDEX_DISK);
    if (without_trailing_blanks(label.view()).empty() || disk_of(entry).name == label.view())
        return true;
    complain(work_format("Wrong disk, label is %s", label.get()));
    return false;
}

std::string path_of(const filerec& entry) {
    std::string path(drive1.root);
    if (entry.subdir != 0)
        path = path.substr(0, 2).append(directory_of(entry).view()) + '\\';
    return path + format_name(entry.name, entry.ext, NAME_DOTTED);
}

// What fits one row; the rest of a longer line is left for the next. False at the end of the file.
bool read_row(dos_stream& file, std::string& text) {
    text.clear();
    for (int byte = 0; (byte = file.get()) != EOF;) {
        if (opt_strip_high_bit)
            byte &= 0x7F;
        if (byte == '\n')
            return true;
        if (text.size() == LINE_LENGTH)
            return fseek_fast(file, -1, SEEK_CUR) == 0;
        text += static_cast<char>(byte ? byte : ' ');
    }
    return !text.empty();
}

// False when the file ended before the page was full.
bool show_page(dos_stream& file) {
    clear_lines(PANEL_ROW, scr_rows - 1);
    std::string text;
    for (int row = PANEL_ROW; row < scr_rows - 1; ++row) {
        if (!read_row(file, text))
            return false;
        squeeze_ws(text.data());
        print_line(text.c_str());
    }
    return true;
}

// False when the file could not be read.
bool page_through(dos_stream& file) {
    for (;;) {
        const bool more = show_page(file);
        if (file.failed())
            return false;
        gotoxy(10, scr_rows - 1);
        put_hilite(more ? "HOME for top-of-file, F10 to return, any other to continue"
                        : "At end-of-file, HOME for top-of-file or F10 to return");
        int key = getkey();
        while (!more && key != KEY_F10 && key != KEY_HOME)
            key = getkey();
        if (key == KEY_F10)
            return true;
        if (key == KEY_HOME)
            file.seek(0, SEEK_SET);
    }
}

} // namespace

void view_file(count_t index) {
    const filerec& entry = file_table[index];
    if (entry.is_member()) {
        complain("Sorry, viewing member of archive members not implemented");
        return;
    }
    // Here is also where the drive check asks its question.
    set_color(COLOR_NORMAL);
    clear_lines(PANEL_ROW, scr_rows - 1);
    if (Readychk(drive1.root) || !is_right_disk(entry))
        return;
    const std::string path = path_of(entry);
    if (dos_stream file = open_shared(path, stream_mode::text); !file)
        complain(work_format("File %s not found", path.c_str()));
    else if (!page_through(file))
        complain(work_format("Error reading file %s", path.c_str()));
}
