/*
 * Takes DOS path names apart and builds new ones field by field. whole_fields makes the cuts, and
 * its pieces are views into the caller's text that give the same text when joined in order.
 * split_path and merge_path work on shortened copies of the fields, whereas make_path joins them
 * at full length and gives up if the result is too long.
 */
#include "console/paths.h"

namespace {

constexpr auto npos = std::string_view::npos;
constexpr const char* SEPARATORS = "\\/";

// In the order the fields have in a path; make_path relies on this when it appends them in a loop.
enum field { DRIVE, DIRECTORY, NAME, EXTENSION, FIELDS };

std::array<std::string_view, FIELDS> whole_fields(std::string_view path) {
    const auto take = [&](std::size_t count) {
        const std::string_view taken = path.substr(0, count);
        path.remove_prefix(taken.size());
        return taken;
    };
    // The braces evaluate from left to right, and each take removes its piece before the next
    // looks, so the order matters. C:\A.B\F.TXT gives "C:", "\A.B\", "F" and ".TXT". Without a
    // separator, npos + 1 wraps to 0 and no directory is taken.
    return {take(path.size() >= 2 && path[1] == ':' ? 2 : 0),
            take(path.find_last_of(SEPARATORS) + 1), take(path.find('.')), path};
}

// What follows a leading dot is an extension only if it can be one: .morvalisrc is a host's name.
std::array<std::string_view, FIELDS> host_fields(std::string_view path) {
    auto fields = whole_fields(path);
    // The limit is a dot and three characters: ".TXT" alone stays an extension, a longer one
    // becomes the name.
    if (fields[NAME].empty() && fields[EXTENSION].size() > 1 + file_ext::capacity)
        std::swap(fields[NAME], fields[EXTENSION]);
    return fields;
}

std::string cut_directory(std::string_view directory) {
    constexpr std::size_t COMPONENT = 12;
    constexpr std::size_t FIELD = decltype(path_parts::directory)::capacity;
    std::string cut;
    std::size_t in_component = 0;
    for (const char c : directory) {
        const bool separator = c == '\\' || c == '/';
        in_component = separator ? 0 : in_component + 1;
        // Other characters stop at 62, which leaves the 63rd place for a separator, so a directory
        // that is cut still ends in one. A component of 15 characters keeps its first 12.
        if (in_component <= COMPONENT && cut.size() < (separator ? FIELD : FIELD - 1))
            cut += c;
    }
    return cut;
}

std::string_view either(std::string_view first, std::string_view second) {
    return first.empty() ? second : first;
}

} // namespace

void split_path(std::string_view path, path_parts& parts) {
    const auto fields = whole_fields(path);
    parts = {fields[DRIVE], {cut_directory(fields[DIRECTORY])}, fields[NAME], fields[EXTENSION]};
}

// "B:X" with the defaults "C:\D\Y.TXT" gives "B:\D\X.TXT": the drive is replaced, but the
// directory still comes from the defaults.
std::string merge_path(std::string_view spec, std::string_view defaults) {
    path_parts given;
    path_parts fallback;
    split_path(spec, given);
    split_path(defaults, fallback);
    return std::string(either(given.drive, fallback.drive))
        .append(either(given.directory, fallback.directory))
        .append(either(given.name, fallback.name))
        .append(either(given.extension, fallback.extension));
}

std::optional<path_name> make_path(std::string_view given, std::string_view directory,
                                   std::string_view default_name) {
    const auto first = host_fields(given);
    const auto second = host_fields(directory);
    const auto third = host_fields(default_name);
    std::string path;
    for (int field = 0; field < FIELDS; ++field) {
        const std::string_view chosen = either(first[field], either(second[field], third[field]));
        path += chosen;
        if (field == NAME && chosen.starts_with('.'))
            break;
    }
    if (path.size() > path_name::capacity)
        return {};
    return path_name(path);
}

std::string_view base_name(std::string_view path) {
    const auto fields = whole_fields(path);
    return path.substr(fields[DRIVE].size() + fields[DIRECTORY].size());
}

std::string with_extension(std::string_view path, std::string_view extension) {
    const std::string_view base = base_name(path);
    // Looks for the last dot, and only in the base name, so dots in directories do not count.
    // "A.B.TXT" with ".BAK" gives "A.B.BAK"; a name whose only dot is its first character keeps
    // all its text.
    if (const std::size_t dot = base.rfind('.'); dot != npos && dot != 0)
        path.remove_suffix(base.size() - dot);
    return std::string(path).append(extension);
}

void split_spec(std::string_view spec, file_name& name, file_ext& ext) {
    const std::size_t dot = spec.find('.');
    const std::string_view stem = spec.substr(0, dot);
    name = stem;
    // A dot with nothing after it gives an empty extension, not "*".
    if (dot != npos)
        ext = spec.substr(dot + 1);
    else
        ext = stem.find('*') <= file_name::capacity ? "*" : "";
}
