// The 8.3 names under which the entries of a host directory are known to the program. A name that
// is not 8.3 gets an alias, STEM~DIGEST.EXT, which depends on that name alone: the catalogue
// compares names across disks and years. Only where two names of one directory meet does the later
// take another digest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Fills a shortened name up to `size` with a '~' and letters and digits from the hash.
void append_digest(std::string& stem, std::uint64_t hash, std::size_t size);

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
    const alias_entry* with_host_name(const std::string& name) const;
    // The entry with this alias or else this host name, ignoring case; or null.
    const alias_entry* named(std::string_view name) const;

private:
    void claim(std::size_t index, std::string alias);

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
