/*
 * Asks for a printer definition file and turns its text into the control strings and measurements
 * in printdef. After a comment block come the fields in a fixed order, each a caption line
 * followed by its value. Values are cut into bytes by take_token and collected in a separate
 * definition, which replaces the current one only if every field was read. The path and its
 * directory are kept between calls, so a later question offers the name used last.
 */
#include "catalog/reports/printdef.h"

#include "catalog/model/settings.h"
#include "catalog/reports/listline.h"
#include "catalog/reports/prnvalue.h"
#include "console/critical.h"
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/lineio.h"
#include "console/messages.h"
#include "console/workbuf.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

constexpr std::size_t LONGEST_LINE = 254;
// These limits count decoded bytes and not characters of the file: 033 is one byte. A value spread
// over several lines is counted as a whole.
constexpr std::size_t LONGEST_INIT = 50;
constexpr std::size_t LONGEST_BOX_STRING = 70;

constexpr std::string_view DEFAULT_NAME = "MRVPRINT.DEF";

path_name printdef_path;
// MRVPRINT's directory, when the name field has no room for it. A bare name is looked for there.
std::string far_directory;

// The constant result lets a caller report and give up in one return statement.
bool fail(std::string_view message) {
    hit_any_key(message, MSG_NO_WAIT);
    return false;
}

// The routines return false, after saying why, when the file will not do.
struct definition_reader {
    dos_stream& file;
    printer_definition& result;
    fixed_text<LONGEST_LINE> line{};

    // A last line needs no line end.
    bool next_line(bool strip = false) {
        return get_line(line.data(), LONGEST_LINE + 1, file, strip) ||
               (!line.empty() && !file.failed());
    }

    bool skip_comments() {
        while (next_line())
            if (line.view().starts_with("----"))
                return true;
        return fail("Unable to find string ---- marking end of comments");
    }

    // Of each pair of lines the first is a caption and is passed over. The printer's name is only
    // shown, while the label id is kept.
    bool read_names() {
        if (!next_line() || !next_line())
            return fail("Error reading printer name field");
        put_prompt("Configured for " + disarmed(line) + '\n');
        if (!next_line() || !next_line())
            return fail("Error reading label id field");
        return result.label_id.assign(line) || fail("Out of memory reading printer configuration");
    }

    // A maximum of 1 takes the first byte and ignores what follows it.
    bool read_prn_field(std::string& bytes, std::size_t maximum, const char* caption) {
        // Skips the caption without comparing it. If the file ends here, the read in the loop
        // fails too and reports it.
        next_line();
        for (;;) {
            if (!next_line(opt_strip_high_bit))
                return fail(
                    work_format("Error reading %s field from printer config file", caption));
            std::string_view rest = line;
            int token = 0;
            // Zero is a valid byte, so only a negative token ends the loop. The line "27,69,\"
            // yields 27 and 69, and then the lone backslash makes the value go on in the next
            // line.
            while ((token = take_token(rest)) >= 0) {
                bytes += static_cast<char>(token);
                if (maximum == 1)
                    return true;
                // Tested after the byte is added: a field of exactly the maximum length passes,
                // and the next byte makes it fail.
                if (bytes.size() > maximum)
                    return fail(
                        work_format("Field %s in printer configuration file is too long", caption));
            }
            if (token == VALUE_ENDS)
                return true;
            if (token == BAD_TOKEN)
                return report_bad_token(rest, caption);
        }
    }

    // Shows the line as far as it was read, the offending character included: for "12 \q 7" that
    // is "12 \q". The unread part must be the tail of the current line, since only its length is
    // used.
    bool report_bad_token(std::string_view unread, const char* caption) const {
        fail(line.view().substr(0, line.view().size() - unread.size()));
        fail(work_format("\nError interpreting %s field from printer config file", caption));
        return fail("\nError detected after scanning characters shown above");
    }

    bool number(int& value, const char* caption) {
        std::string bytes;
        const bool read = read_prn_field(bytes, 1, caption);
        // The cast undoes the sign a char may have, so 200 comes back as 200 and not as -56. A
        // blank value line gives 0.
        value = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
        return read;
    }

    bool init(std::string& bytes, const char* caption) {
        return read_prn_field(bytes, LONGEST_INIT, caption);
    }

    bool box(std::string& bytes, const char* caption) {
        return read_prn_field(bytes, LONGEST_BOX_STRING, caption);
    }

    // The order here is the file's format. Captions are not checked, so exchanging two entries
    // would put values into the wrong members without any message. The first failure stops the
    // chain.
    bool read_all() {
        // clang-format off
        return skip_comments() && read_names() &&
               init(result.prn_init, "printer 1,2,... init") &&
               init(result.prn_label_init, "printer label init") &&
               init(result.prn_cover_init, "printer cover init") &&
               init(result.prn_deinit, "printer deinit") &&
               number(result.label_margin, "label margin") &&
               number(result.label_columns, "label columns") &&
               number(result.label_width, "label width") &&
               number(result.label_sep, "label separation") &&
               number(result.label_length, "label length") &&
               number(result.label_print_len, "label printable length") &&
               number(result.cover_margin, "cover margin") &&
               number(result.cover_width, "cover width") &&
               number(result.cover_length, "cover length") &&
               box(result.cover_advance, "cover page advance") &&
               box(result.box_side, "box side") &&
               box(result.box_top, "box top") &&
               box(result.box_corners[UPPER_LEFT], "box upper left") &&
               box(result.box_corners[UPPER_RIGHT], "box upper right") &&
               box(result.box_corners[LOWER_LEFT], "box lower left") &&
               box(result.box_corners[LOWER_RIGHT], "box lower right");
        // clang-format on
    }
};

void set_default_path() {
    const char* variable = dos_getenv("MRVPRINT");
    const std::string_view given = variable ? variable : "";
    auto path = make_path(given, "", DEFAULT_NAME);
    // Whatever precedes the base name is kept here, with its closing separator, so that a file
    // name can simply be appended.
    far_directory = path ? "" : given.substr(0, given.size() - base_name(given).size());
    if (!path)
        path = make_path(base_name(given), "", DEFAULT_NAME);
    printdef_path = path.value_or(DEFAULT_NAME);
}

// False for Esc.
bool ask_path() {
    prompt_strings(
        {"Enter/edit printer configuration file name", file_picker ? ", TAB popup" : "", ":\n"});
    // A name from the picker is where it says.
    if (edit_path(printdef_path) == KEY_TAB && !esc_flag)
        far_directory.clear();
    return !esc_flag;
}

bool read_definition(std::string_view path) {
    // Comes before the file is opened; a nonzero result gives up without a further message from
    // here.
    if (Readychk(path))
        return false;
    dos_stream file = dos_open_named(path, stream_mode::text);
    if (!file)
        return fail("File " + std::string(path) + " not found");
    // Filled apart from printdef, so an error even in the last field leaves the definition loaded
    // earlier in use.
    printer_definition fresh;
    if (!definition_reader{file, fresh}.read_all())
        return false;
    printdef = std::move(fresh);
    printdef_loaded = true;
    return true;
}

} // namespace

int read_printdef(bool always_ask) {
    if (printdef_loaded && !always_ask)
        return 0;
    // As long as nothing has been loaded, each call starts again from the environment variable,
    // also after a name that failed. Once a file is loaded, the question shows the name entered
    // last.
    if (!printdef_loaded)
        set_default_path();
    if (!ask_path())
        return 1;
    // Only a name without a directory gets far_directory in front. A path typed with its own
    // directory is used as it stands.
    const bool bare = base_name(printdef_path) == printdef_path.view();
    return read_definition((bare ? far_directory : "") + printdef_path.c_str()) ? 0 : 1;
}
