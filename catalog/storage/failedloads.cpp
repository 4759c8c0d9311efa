/*
 * Remembers the names of databases that failed to load, compared by the file they lead to.
 */
#include "catalog/storage/failedloads.h"

#include "platform/files.h"

#include <vector>

namespace {

std::vector<std::string> failed_names;

auto names_same_file(std::string_view name) {
    return [name](const std::string& other) { return dos_same_file(name, other); };
}

} // namespace

void set_load_failed(std::string_view name, bool failed) {
    // Done first even when adding, so that one file is not listed under two spellings.
    std::erase_if(failed_names, names_same_file(name));
    if (failed)
        failed_names.emplace_back(name);
}

bool load_failed(std::string_view name) {
    return dos_exists(name) && std::ranges::any_of(failed_names, names_same_file(name));
}
