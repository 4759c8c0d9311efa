/*
 * Works out the configuration and database file names, kept in cnf_name and db_name, from
 * defaults, environment variables, prompts or each other. Defaults and variables go through
 * set_file_name(), which leaves the name as it was when the completed path is too long. The
 * prompts edit the names in place.
 */
#include "catalog/storage/filenames.h"

#include "catalog/model/settings.h"
#include "console/editor.h"
#include "console/messages.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

int edit_file_name(file_direction which, const char* kind, path_name& name) {
    prompt_strings({"Enter/edit ", which == FOR_INPUT ? "input" : "output", kind,
                    file_picker ? ", TAB popup," : "", " or ", "ESC", ":\n"});
    return edit_path(name);
}

} // namespace

// A name in the current directory that would be too long with that directory in front does without
// it: it is the same file.
bool set_file_name(path_name& name, std::string_view given, std::string_view previous,
                   std::string_view directory) {
    auto path = make_path(given, previous, "");
    // The lengths add up only if the previous name lies directly in the current directory:
    // C:\WORK\MORVALIS.DIR does for C:\WORK\, C:\WORK\OLD\MORVALIS.DIR does not.
    if (!path && previous.size() == directory.size() + base_name(previous).size() &&
        previous.starts_with(directory))
        path = make_path(given, base_name(previous), "");
    if (path)
        name = *path;
    else
        report_long_name(given);
    return path.has_value();
}

void set_default_name(path_name& name, const char* variable, const char* file,
                      const std::string& directory) {
    // The default goes in first, so that a variable whose path is too long still leaves that.
    set_file_name(name, "", directory + file, directory);
    if (const char* given = dos_getenv(variable))
        set_file_name(name, given, directory + file, directory);
}

std::string set_default_names() {
    const auto found = dos_current_directory();
    if (!found)
        hit_any_key("Unable to determine current working directory");
    const std::string directory = found.value_or("");
    set_default_name(cnf_name, "MORVCNF", "MORVALIS.CNF", directory);
    set_default_name(db_name, "MORVDIR", "MORVALIS.DIR", directory);
    return directory;
}

int get_cnfname(file_direction which) {
    return edit_file_name(which, " configuration file name", cnf_name);
}

void get_dirname(file_direction which) {
    edit_file_name(which, " database file name", db_name);
}

bool name_db_after_cnf() {
    const std::string name = with_extension(cnf_name, ".DIR");
    if (name.size() > path_name::capacity) {
        report_long_name(name);
        return false;
    }
    db_name = {name};
    return true;
}

void prefer_long_name(path_name& name) {
    if (base_name(name).find('~') == std::string_view::npos)
        return;
    const std::string long_name = dos_long_name(name);
    // The alias stays where the long name does not fit or has a blank, which putdb() would turn
    // down at the next save.
    if (long_name.size() <= path_name::capacity && long_name.find(' ') == long_name.npos)
        name = {long_name};
}
