#include "catalog/readers/readers.h"

#include "catalog/model/settings.h"
#include "console/messages.h"
#include "console/text.h"
#include "platform/files.h"

#include <vector>

namespace {

// Stands in the rows whose reader is not written yet.
reader_result no_reader(std::string_view, std::string_view, int) {
    return READER_OTHER_FORMAT;
}

std::vector<word*> group_switches(int group) {
    std::vector<word*> switches;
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
    {"ARC", no_reader, arc_switches[ROW_ARC]},
    {"ARK", no_reader, arc_switches[ROW_ARK]},
    {"LBR", no_reader, arc_switches[ROW_LBR]},
    {"LZH", no_reader, arc_switches[ROW_LZH]},
    {"LZS", no_reader, arc_switches[ROW_LZS]},
    {"PAK", no_reader, arc_switches[ROW_PAK]},
    {"PKA", no_reader, arc_switches[ROW_PKA]},
    {"ZIP", zipadd, arc_switches[ROW_ZIP]},
    {"ZOO", no_reader, arc_switches[ROW_ZOO]},
    {"A??", no_reader, arc_switches[ROW_ARJ]}, // ARJ and its numbered volumes
    {"GIF", no_reader, arc_switches[ROW_GIF]},
    {"SDN", no_reader, arc_switches[ROW_SDN]},
    {"BMP", no_reader, arc_switches[ROW_BMP]},
    {"PCX", no_reader, arc_switches[ROW_PCX]},
    {"TIF", no_reader, arc_switches[ROW_TIF]},
    {"HYP", no_reader, arc_switches[ROW_HYP]},
    {"JPG", no_reader, arc_switches[ROW_JPG]},
}};

std::array<arc_handler, SFX_ROWS> sfx_handlers = {{
    {"ARJ", no_reader, sfx_switches[SFX_ARJ]},
    {"LZH", no_reader, sfx_switches[SFX_LZH]},
    {"ZIP", zipadd, sfx_switches[SFX_ZIP]},
}};

void toggle_group(int group) {
    const std::vector<word*> switches = group_switches(group);
    const word value = *switches.front() == READ_NOTHING ? READ_ALL : READ_NOTHING;
    for (word* enabled : switches)
        *enabled = value;
    menu_shown = false;
}

bool is_reader_extension(const file_ext& ext) {
    // "A??" stands for these; as a pattern it would take in ASM and AVI as well.
    if (ext == "ARJ" || digits_to_zero(ext) == "A00")
        return true;
    return std::ranges::any_of(arc_handlers,
                               [&](const arc_handler& row) { return ext == row.ext; });
}

void read_contents(std::string_view spec, std::string_view name, const file_ext& ext) {
    for (const arc_handler& row : arc_handlers) {
        if (row.enabled && match_pattern(row.ext, ext.c_str())) {
            row.reader(spec, name, row.enabled);
            break;
        }
    }
    if (ext == "EXE")
        for (const arc_handler& row : sfx_handlers)
            if (row.enabled && row.reader(spec, name, row.enabled) != READER_OTHER_FORMAT)
                break;
}

std::string_view spec_directory(std::string_view spec) {
    return spec.substr(0, spec.size() - std::string_view("*.*").size());
}

dos_stream open_infile(std::string_view spec, std::string_view name) {
    const std::string path = std::string(spec_directory(spec)).append(name);
    dos_stream file = open_shared(path, stream_mode::binary);
    if (!file)
        prompt_strings({"\vUnable to open ", path, "\n"});
    return file;
}

dos_stream open_shared(std::string_view path, stream_mode mode) {
    return dos_open(path, mode);
}

reader_result report_corrupted(std::string_view spec, std::string_view name,
                               std::string_view complaint) {
    fresh_line();
    prompt_strings({spec_directory(spec), name, complaint});
    return READER_CORRUPTED;
}

filerec* build_member(count_t archive, std::string_view name, dos_stamp stamp, std::uint32_t size) {
    if (check_file_slot())
        return nullptr;
    // A line end in a name would split the line of a listing or an export.
    std::string tidy(name);
    std::ranges::replace_if(
        tidy, [](char c) { return c == '\n' || c == '\r'; }, '_');

    filerec& member = file_table[nfiles];
    split_spec(tidy, member.name, member.ext);
    member.date = stamp.date;
    member.time = stamp.time;
    member.size = size;
    member.disk = ndisks | MEMBER_FLAG;
    member.subdir = archive;
    return &member;
}

int store_comment(char* text, filerec& entry, std::size_t len) {
    text[len] = '\0';
    squeeze_ws(text);
    const std::string_view kept =
        without_trailing_blanks(std::string_view(text).substr(0, max_comment));
    return kept.empty() || entry.comment.assign(kept) ? 0 : 1;
}

bool ask_extract(std::string_view name) {
    if (!opt_query_extract)
        return false;
    prompt_strings({"Extract file/comment info from ", name, "? "});
    return !yes_no(DEFAULT_YES);
}
