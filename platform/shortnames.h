// The 8.3 names under which the entries of a host directory are known to the program.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct alias_entry {
    std::string host_name;
    bool is_directory = false;
    std::string alias{};
};

// The same set of host names always gives the same aliases, in whatever order it is given.
class alias_table {
public:
    explicit alias_table(std::vector<alias_entry> entries);

    // In byte order of the host names.
    const std::vector<alias_entry>& entries() const { return entries_; }
    // The entry with exactly this (upper-case) alias, or null.
    const alias_entry* with_alias(const std::string& alias) const;
    // The entry with this alias or else this host name, ignoring case; or null.
    const alias_entry* named(std::string_view name) const;

private:
    bool claim(std::size_t index, std::string alias);

    std::vector<alias_entry> entries_;
    std::unordered_map<std::string, std::size_t> by_alias_;
};

// DOS wildcard matching, field by field: "*.*" also matches a name without an extension, and "*"
// matches only those.
class name_pattern {
public:
    explicit name_pattern(std::string_view pattern);
    bool matches(std::string_view alias) const;

private:
    std::string fields_;
    bool matches_all_;
};
