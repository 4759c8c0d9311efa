/*
 * Decides which content reader gets a file, and switches those readers on and off in groups. Two
 * tables tie an extension to a reader function and to a switch that lives elsewhere and is held by
 * reference, so a change made by toggle_group shows at once in the next read_contents. Ordinary
 * files are matched by extension, while an EXE is offered to the self-extracting rows in turn
 * until one recognises it.
 */
#include "catalog/readers/readers.h"

#include "console/screen.h"
#include "console/text.h"
#include "platform/files.h"

#include <vector>

namespace {

// The order of the rows matters to toggle_group, which looks at the first switch alone to choose
// the new value for the whole group.
std::vector<word*> group_switches(int group) {
    std::vector<word*> switches;
    // Generic because the two tables differ in length. The table is taken by reference and each
    // pointer leads to the switch itself, not to a copy.
    const auto add = [&](auto& table, std::initializer_list<int> rows) {
        for (const int row : rows)
            switches.push_back(&table[row].enabled);
    };
    if (group == GROUP_ARCHIVES)
        add(arc_handlers, {ROW_ARC, ROW_ARK, ROW_LBR, ROW_LZH, ROW_LZS, ROW_PAK, ROW_PKA, ROW_ZIP,
                           ROW_ZOO, ROW_ARJ, ROW_SDN, ROW_HYP});
    else if (group == GROUP_GRAPHICS)
        add(arc_handlers, {ROW_GIF, ROW_BMP, ROW_PCX, ROW_TIF, ROW_JPG});
    else
        add(sfx_handlers, {SFX_ARJ, SFX_LZH, SFX_ZIP});
    return switches;
}

} // namespace

std::array<arc_handler, ARC_ROWS> arc_handlers = {{
    {"ARC", arcadd, arc_switches[ROW_ARC]},
    {"ARK", arcadd, arc_switches[ROW_ARK]},
    {"LBR", lbradd, arc_switches[ROW_LBR]},
    {"LZH", lzhadd, arc_switches[ROW_LZH]},
    {"LZS", lzhadd, arc_switches[ROW_LZS]},
    {"PAK", arcadd, arc_switches[ROW_PAK]},
    {"PKA", arcadd, arc_switches[ROW_PKA]},
    {"ZIP", zipadd, arc_switches[ROW_ZIP]},
    {"ZOO", zooadd, arc_switches[ROW_ZOO]},
    {"A??", arjadd, arc_switches[ROW_ARJ]}, // ARJ and its numbered volumes
    {"GIF", gifadd, arc_switches[ROW_GIF]},
    {"SDN", arcadd, arc_switches[ROW_SDN]},
    {"BMP", bmpadd, arc_switches[ROW_BMP]},
    {"PCX", pcxadd, arc_switches[ROW_PCX]},
    {"TIF", tifadd, arc_switches[ROW_TIF]},
    {"HYP", hypadd, arc_switches[ROW_HYP]},
    {"JPG", jpgadd, arc_switches[ROW_JPG]},
}};

std::array<arc_handler, SFX_ROWS> sfx_handlers = {{
    {"ARJ", arjadd, sfx_switches[SFX_ARJ]},
    {"LZH", lzhadd, sfx_switches[SFX_LZH]},
    {"ZIP", zipadd, sfx_switches[SFX_ZIP]},
}};

void toggle_group(int group) {
    const std::vector<word*> switches = group_switches(group);
    // A mixed group becomes uniform: with the first reader off and the others on, all end up on.
    const word value = *switches.front() == READ_NOTHING ? READ_ALL : READ_NOTHING;
    for (word* enabled : switches)
        *enabled = value;
    menu_shown = false;
}

bool is_arj_extension(const file_ext& ext) {
    return ext == "ARJ" || digits_to_zero(ext) == "A00";
}

bool is_reader_extension(const file_ext& ext) {
    return is_arj_extension(ext) || std::ranges::any_of(arc_handlers, [&](const arc_handler& row) {
               return ext == row.ext;
           });
}

void read_contents(std::string_view spec, std::string_view name, const file_ext& ext) {
    for (const arc_handler& row : arc_handlers) {
        if (row.enabled && match_pattern(row.ext, ext.c_str())) {
            row.reader(spec, name, row.enabled);
            break;
        }
    }
    // The extension does not tell which archive is inside. READER_OTHER_FORMAT passes the file on
    // to the next row; any other result, even a failure, ends the search.
    if (ext == "EXE")
        for (const arc_handler& row : sfx_handlers)
            if (row.enabled && row.reader(spec, name, row.enabled) != READER_OTHER_FORMAT)
                break;
}

std::string_view spec_directory(std::string_view spec) {
    // For "C:\DOS\*.*" this gives "C:\DOS\". The result is a view into the caller's text and lives
    // no longer than that.
    return spec.substr(0, spec.size() - std::string_view("*.*").size());
}

dos_stream open_shared(std::string_view path, stream_mode mode) {
    return dos_open(path, mode);
}
