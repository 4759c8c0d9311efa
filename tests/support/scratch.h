// Host files for tests and benchmarks.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace fs = std::filesystem;

// A fresh directory, removed again with all it holds.
struct scratch_directory {
    scratch_directory();
    scratch_directory(const scratch_directory&) = delete;
    ~scratch_directory();

    fs::path operator/(const fs::path& name) const { return path / name; }
    fs::path path;
};

// Makes the directories above the file as well.
void write_file(const fs::path& path, std::string_view bytes);
std::string read_file(const fs::path& path);
// A program that runs the given shell commands.
void write_script(const fs::path& path, const std::string& commands);
// Sorted, hidden names included.
std::vector<std::string> names_in(const fs::path& directory);

struct command_result {
    int status;
    std::string output;
};
command_result run_command(const std::string& shell_command);
// As one word of a shell command.
std::string shell_word(const std::string& text);

// Owner, group and mode, as "4101:4103 640", then the access ACL as getfacl writes it.
std::string permissions_and_acl(const fs::path& path);

// Runs `work` in a child process under another user, who is a member of `groups` as well as of
// `group`. Returns the child's exit status: 0 where `work` returned true. Needs the superuser.
int run_as_user(uid_t user, gid_t group, const std::vector<gid_t>& groups,
                const std::function<bool()>& work);
