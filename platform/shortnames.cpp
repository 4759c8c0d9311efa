#include "platform/shortnames.h"

#include "platform/ascii.h"

namespace {

constexpr std::size_t NAME_SIZE = 8;
constexpr std::size_t EXT_SIZE = 3;
constexpr std::string_view DIGEST_DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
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

// FNV-1a, then stirred: names often differ only in their last few bytes.
std::uint64_t hash_of(std::string_view name) {
    std::uint64_t hash = 0xCBF29CE484222325;
    for (const unsigned char byte : name)
        hash = (hash ^ byte) * 0x100000001B3;
    for (int round = 0; round < 2; ++round)
        hash = (hash ^ hash >> 32) * 0x9E3779B97F4A7C15;
    return hash >> 24;
}

// Numbered names and those in other scripts come in thousands with one beginning, so they give up
// more of it to the digest.
std::size_t stem_size(std::string_view base) {
    if (is_field(base, NAME_SIZE - 2))
        return base.size();
    return std::ranges::any_of(base, [](char c) { return is_digit(c) || c & 0x80; }) ? 3 : 4;
}

// Attempt 0 is the name's own alias; the others are for when that is taken. Stored databases rely
// on every detail of this.
std::string made_up_alias(std::string_view host_name, std::size_t attempt) {
    const std::string_view name =
        host_name.substr(std::min(host_name.find_first_not_of('.'), host_name.size()));
    const std::size_t dot = name.rfind('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == npos ? "" : name.substr(dot + 1);

    // Where a whole round of digests is taken, the stem makes room for longer ones.
    const std::size_t stem = stem_size(base);
    std::string alias = squeeze_field(base, stem - std::min(stem, attempt / DIGEST_DIGITS.size()));
    append_digest(alias, hash_of(host_name) + attempt, NAME_SIZE);
    if (!ext.empty())
        alias.append(1, '.').append(squeeze_field(ext, EXT_SIZE));
    return alias;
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

void append_digest(std::string& stem, std::uint64_t hash, std::size_t size) {
    for (stem += '~'; stem.size() < size; hash /= DIGEST_DIGITS.size())
        stem += DIGEST_DIGITS[hash % DIGEST_DIGITS.size()];
}

alias_table::alias_table(std::vector<alias_entry> entries) : entries_(std::move(entries)) {
    std::ranges::sort(entries_, {}, &alias_entry::host_name);
    by_alias_.reserve(entries_.size());

    // Real 8.3 names go first and the names' own aliases next, so that a name which has to give way
    // displaces no other.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (is_short_name(entries_[i].host_name))
            claim(i, upper_case(entries_[i].host_name));
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alias.empty())
            claim(i, made_up_alias(entries_[i].host_name, 0));
    for (std::size_t i = 0; i < entries_.size(); ++i)
        for (std::size_t attempt = 1; entries_[i].alias.empty(); ++attempt)
            claim(i, made_up_alias(entries_[i].host_name, attempt));
}

void alias_table::claim(std::size_t index, std::string alias) {
    if (by_alias_.try_emplace(alias, index).second)
        entries_[index].alias = std::move(alias);
}

const alias_entry* alias_table::with_alias(const std::string& alias) const {
    const auto found = by_alias_.find(alias);
    return found == by_alias_.end() ? nullptr : &entries_[found->second];
}

const alias_entry* alias_table::with_host_name(const std::string& name) const {
    const auto found = std::ranges::lower_bound(entries_, name, {}, &alias_entry::host_name);
    return found != entries_.end() && found->host_name == name ? &*found : nullptr;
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
