// Saves on a shared machine by users whom the kernel grants more or less than their user id says:
// the root of a user namespace, and ordinary users who hold one capability. Each is staged with the
// tools an administrator would use, and the real program saves through its W key.
#include "tests/support/scratch.h"

#include <gmock/gmock.h>

#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr uid_t OWNER = 4101;
constexpr uid_t SAVER = 4102;

const std::string AS_SAVER = "setpriv --reuid=4102 --regid=4102 --clear-groups ";
const std::string IN_NAMESPACE = AS_SAVER + "unshare -Ur ";
const std::string WITH_CHOWN = AS_SAVER + "--inh-caps=+chown --ambient-caps=+chown ";
const std::string WITH_FOWNER = AS_SAVER + "--inh-caps=+fowner --ambient-caps=+fowner ";

command_result shell(const std::string& command) {
    return run_command(command + " 2>&1");
}

// Owner, group and mode, and the access ACL as getfacl writes it.
std::string permissions_of(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return "missing";
    return std::to_string(info.st_uid) + ':' + std::to_string(info.st_gid) + ' ' +
           (std::ostringstream() << std::oct << (info.st_mode & 07777)).str() + '\n' +
           shell("getfacl -cp " + shell_word(path)).output;
}

// Empty where the saver can be staged here, else why not.
std::string why_not_staged() {
    if (geteuid() != 0)
        return "staging another user needs the superuser";
    for (const std::string& tool : {IN_NAMESPACE, WITH_CHOWN, WITH_FOWNER})
        if (const auto tried = shell(tool + "true"); tried.status != 0)
            return "the kernel refuses `" + tool + "`: " + tried.output;
    const scratch_directory probe;
    write_file(probe / "f", "");
    if (const auto tried = shell("setfacl -m u:4104:r " + shell_word(probe / "f"));
        tried.status != 0)
        return "no ACLs here: " + tried.output;
    return "";
}

// The ACL names ids that the namespace does not map, so the kernel refuses it to the new file; a
// saver who may give a file away but not set its mode leaves it with the directory's ACL; neither
// may stand. In a sticky directory a namespace's root has no power over another's file, which
// CAP_FOWNER gives: the one is refused before anything is made, the other saves.
TEST(Saving, WhatTheKernelGrantsTheSaverDecidesWhetherASaveStandsAndNothingElseChanges) {
    if (const std::string why = why_not_staged(); !why.empty())
        GTEST_SKIP() << why;
    const scratch_directory scratch;
    ASSERT_EQ(chmod(scratch.path.c_str(), 0711), 0);
    write_file(scratch / "keys", "\033ai xrw\r\021y");
    ASSERT_EQ(run_command("cd " + shell_word(scratch.path) + " && MRVDISP=DOS MRVDRIVE_A=" +
                          shell_word(SOURCE_DIR "/examples/pictures") + ' ' +
                          shell_word(MORVALIS_PROGRAM) + " <keys >/dev/null 2>&1")
                  .status,
              0);
    const std::string database = read_file(scratch / "MORVALIS.DIR");
    // The configuration's notice, then W and the name as it stands.
    write_file(scratch / "keys", "\rw\r");

    const struct {
        const char* saver;
        std::string runs_as;
        mode_t directory_mode;
        uid_t file_owner;
        mode_t file_mode;
        const char* directory_acl;
        const char* file_acl;
        // The DOS path of the scratch directory stands before the name.
        const char* message;
    } cases[] = {
        {"the root of a user namespace, over an ACL naming ids it does not map", IN_NAMESPACE, 0777,
         SAVER, 0640, "", "-m u:4103:rw,g:4105:r,m::rw", "Error writing file"},
        {"CAP_CHOWN alone, in a directory that hands an ACL down", WITH_CHOWN, 0777, OWNER, 0664,
         "-d -m u:4104:rw,g:4105:rw", "", "Error writing file"},
        {"the root of a user namespace, in a sticky directory", IN_NAMESPACE, 01777, OWNER, 0666,
         "", "", "Unable to open file C:.*MORVALIS\\.DIR for output"},
        {"CAP_FOWNER, in a sticky directory", WITH_FOWNER, 01777, OWNER, 0666, "", "",
         "Old file renamed C:.*MORVALIS\\.BAK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saver);
        const fs::path folder = scratch / "shared";
        fs::remove_all(folder);
        fs::create_directory(folder);
        write_file(folder / "MORVALIS.DIR", database);
        ASSERT_EQ(chown(folder.c_str(), OWNER, OWNER), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.directory_mode), 0);
        ASSERT_EQ(chown((folder / "MORVALIS.DIR").c_str(), c.file_owner, c.file_owner), 0);
        ASSERT_EQ(chmod((folder / "MORVALIS.DIR").c_str(), c.file_mode), 0);
        for (const auto& [options, path] :
             {std::pair{c.directory_acl, folder}, {c.file_acl, folder / "MORVALIS.DIR"}})
            if (*options) {
                ASSERT_EQ(shell("setfacl " + std::string(options) + ' ' + shell_word(path)).status,
                          0);
            }
        const std::string before = permissions_of(folder / "MORVALIS.DIR");

        const std::string output =
            run_command("cd " + shell_word(folder) + " && MRVDISP=DOS " + c.runs_as +
                        shell_word(MORVALIS_PROGRAM) + " '*' MORVALIS.DIR <../keys 2>/dev/null")
                .output;
        EXPECT_THAT(output, ContainsRegex(c.message));
        if (std::string_view(c.message).starts_with("Old file renamed")) {
            EXPECT_THAT(output, HasSubstr("Ready"));
            EXPECT_EQ(read_file(folder / "MORVALIS.BAK"), database);
            EXPECT_EQ(permissions_of(folder / "MORVALIS.BAK"), before);
            continue;
        }
        EXPECT_EQ(read_file(folder / "MORVALIS.DIR"), database);
        EXPECT_EQ(permissions_of(folder / "MORVALIS.DIR"), before);
        EXPECT_THAT(names_in(folder), ElementsAre("MORVALIS.DIR"));
    }
}

} // namespace
