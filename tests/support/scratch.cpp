/*
 * Creates and reads files for the tests, and runs shell commands and child processes for them. A
 * scratch_directory owns its tree from construction to destruction, while the functions work on
 * whatever path they get, relative ones included. Both ways of running a process report -1 when it
 * did not exit by itself.
 */
#include "tests/support/scratch.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

scratch_directory::scratch_directory() {
    // Not under TMPDIR, which may be too deep for a DOS path.
    char name[] = "/tmp/mrvXXXXXX";
    // Replaces the X's in the array itself, so name is the real path afterwards.
    if (!mkdtemp(name))
        throw std::runtime_error("cannot make a scratch directory");
    path = name;
}

scratch_directory::~scratch_directory() {
    // With an error code remove_all does not throw for a file it cannot remove, which would end
    // the process from a destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

void write_file(const fs::path& path, std::string_view bytes) {
    // A bare name such as IN.DIR has an empty parent path; made absolute, it has the working
    // directory.
    fs::create_directories(fs::absolute(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const fs::path& path) {
    std::ostringstream bytes;
    // A file that cannot be opened reads as an empty string, just like an empty file.
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

void write_script(const fs::path& path, const std::string& commands) {
    write_file(path, "#!/bin/sh\n" + commands + '\n');
    fs::permissions(path, fs::perms::owner_all);
}

std::vector<std::string> names_in(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

command_result run_command(const std::string& shell_command) {
    // Only standard output is collected, so a command that wants its errors in the result adds
    // 2>&1.
    FILE* pipe = popen(shell_command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + shell_command);
    std::string output;
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, count);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string permissions_and_acl(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return "missing";
    return std::to_string(info.st_uid) + ':' + std::to_string(info.st_gid) + ' ' +
           (std::ostringstream() << std::oct << (info.st_mode & 07777)).str() + '\n' +
           run_command("getfacl -cp " + shell_word(path) + " 2>&1").output;
}

std::string shell_word(const std::string& text) {
    std::string word = "'";
    // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
    // opens them again: it's becomes 'it'\''s'.
    for (const char c : text)
        word += c == '\'' ? "'\\''" : std::string(1, c);
    return word + '\'';
}

int run_as_user(uid_t user, gid_t group, const std::vector<gid_t>& groups,
                const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        // The user changes last, because without the superuser's rights the groups could no longer
        // be set.
        if (setgroups(groups.size(), groups.data()) != 0 || setgid(group) != 0 || setuid(user) != 0)
            _exit(2);
        // _exit skips the exit handlers and buffered output that the child has copied from its
        // parent. Status 1 means that work returned false, 2 that the user or groups could not be
        // set.
        _exit(work() ? 0 : 1);
    }
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
