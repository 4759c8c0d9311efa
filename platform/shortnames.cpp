#include "platform/shortnames.h"

#include "platform/ascii.h"

namespace {

constexpr std::size_t NAME_SIZE = 8;
constexpr std::size_t EXT_SIZE = 3;
constexpr auto npos = std::string_view::npos;

bool is_name_char(char c) {
    return is_letter(c) || is_digit(c) || std::string_view("!#$%&'()-@^_`{}~").find(c) != npos;
}

bool is_field(std::string_view text, std::size_t most) {
    return !text.empty() && text.size() <= most && std::ranges::all_of(text, is_name_char);
}

bool is_short_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    return is_field(name.substr(0, dot), NAME_SIZE) &&
           (dot == npos || is_field(name.substr(dot + 1), EXT_SIZE));
}

std::string squeeze_field(std::string_view text, std::size_t most) {
    std::string field;
    for (const char c : text)
        if (c != '.' && field.size() < most)
            field += is_name_char(c) ? to_upper(c) : '_';
    return field;
}

// The two fields of a name side by side, blank-padded, with '*' spread out as question marks.
std::string spread_fields(std::string_view name) {
    const auto field = [](std::string_view text, std::size_t size) {
        const std::size_t star = text.find('*');
        std::string result = upper_case(text.substr(0, star));
        result.resize(size, star == npos ? ' ' : '?');
        return result;
    };
    const std::size_t dot = name.starts_with('.') && name.size() <= 2 ? npos : name.find('.');
    return field(name.substr(0, dot), NAME_SIZE) +
           field(dot == npos ? "" : name.substr(dot + 1), EXT_SIZE);
}

} // namespace

alias_table::alias_table(std::vector<alias_entry> entries) : entries_(std::move(entries)) {
    std::ranges::sort(entries_, {}, &alias_entry::host_name);
    by_alias_.reserve(entries_.size());

    // Real 8.3 names go first, so that no made-up alias can take one of them away.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (is_short_name(entries_[i].host_name))
            claim(i, upper_case(entries_[i].host_name));

    // The number to try next for each stem, number of digits and extension. Without it a
    // directory of similar names would count up from 1 again for every one of them.
    std::unordered_map<std::string, unsigned> next_number;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].alias.empty())
            continue;
        std::string_view name = entries_[i].host_name;
        name.remove_prefix(std::min(name.find_first_not_of('.'), name.size()));
        const std::size_t dot = name.rfind('.');
        const std::string base = squeeze_field(name.substr(0, dot), NAME_SIZE - 2);
        std::string ext = dot == npos ? "" : squeeze_field(name.substr(dot + 1), EXT_SIZE);
        if (!ext.empty())
            ext.insert(ext.begin(), '.');

        bool named = false;
        for (unsigned digits = 1, lowest = 1; !named && digits < NAME_SIZE;
             ++digits, lowest *= 10) {
            const std::string stem = base.substr(0, NAME_SIZE - 1 - digits) + '~';
            const std::string key = stem + static_cast<char>('0' + digits) + ext;
            unsigned& number = next_number.try_emplace(key, lowest).first->second;
            while (!named && number < lowest * 10)
                named = claim(i, stem + std::to_string(number++) + ext);
        }
    }
}

bool alias_table::claim(std::size_t index, std::string alias) {
    if (!by_alias_.try_emplace(alias, index).second)
        return false;
    entries_[index].alias = std::move(alias);
    return true;
}

const alias_entry* alias_table::with_alias(const std::string& alias) const {
    const auto found = by_alias_.find(alias);
    return found == by_alias_.end() ? nullptr : &entries_[found->second];
}

const alias_entry* alias_table::named(std::string_view name) const {
    if (const alias_entry* entry = with_alias(upper_case(name)))
        return entry;
    for (const alias_entry& entry : entries_)
        if (equal_ignoring_case(entry.host_name, name))
            return &entry;
    return nullptr;
}

name_pattern::name_pattern(std::string_view pattern)
    : fields_(spread_fields(pattern)), matches_all_(fields_.find_first_not_of('?') == npos) {}

bool name_pattern::matches(std::string_view alias) const {
    return matches_all_ || std::ranges::equal(fields_, spread_fields(alias), [](char want, char c) {
               return want == '?' || want == c;
           });
}
