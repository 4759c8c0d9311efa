// Saves on a shared machine by users whom the kernel grants more or less than their user id says:
// the root of a user namespace, and ordinary users who hold one capability. Each is staged with the
// tools an administrator would use, and the real program saves through its W key.
#include "tests/support/scratch.h"

#include <gmock/gmock.h>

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
const std::string WITH_BOTH = AS_SAVER + "--inh-caps=+chown,+fowner --ambient-caps=+chown,+fowner ";

// Runs its arguments as the root of a user namespace whose map, as a container's does, holds the
// 65,536 ids from 100000 on, among them the overflow id that every id it does not map shows as.
// The map is written from outside, once the namespace is there.
constexpr const char* IN_CONTAINER = R"script(exec 3<&0
setpriv --reuid=100000 --regid=100000 --clear-groups unshare -U sh -c \
    'while [ -z "$(cat /proc/self/uid_map)" ]; do sleep 0.01; done; exec "$@"' - "$@" <&3 &
while [ "$(readlink /proc/$!/ns/user)" = "$(readlink /proc/self/ns/user)" ]; do sleep 0.01; done
echo 0 100000 65536 >/proc/$!/uid_map && echo 0 100000 65536 >/proc/$!/gid_map || kill $!
wait $!
)script";

command_result shell(const std::string& command) {
    return run_command(command + " 2>&1");
}

// Empty where the saver can be staged here, else why not.
std::string why_not_staged(const fs::path& in_container) {
    if (geteuid() != 0)
        return "staging another user needs the superuser";
    for (const std::string& tool : {IN_NAMESPACE, WITH_BOTH, in_container.string() + ' '})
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
// saver who may give a file away but not set its mode leaves it with the directory's ACL, and one
// who keeps a group it is not in loses that group's setgid; none of them may stand. In a sticky
// directory a namespace's root, a container's too, has no power over another's file, which
// CAP_FOWNER gives: the one is refused before anything is made, the other saves.
TEST(Saving, WhatTheKernelGrantsTheSaverDecidesWhetherASaveStandsAndNothingElseChanges) {
    const scratch_directory scratch;
    ASSERT_EQ(chmod(scratch.path.c_str(), 0711), 0);
    write_script(scratch / "in-container", IN_CONTAINER);
    const std::string in_container = (scratch / "in-container").string() + ' ';
    if (const std::string why = why_not_staged(scratch / "in-container"); !why.empty())
        GTEST_SKIP() << why;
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
        {"the root of a container, in a sticky directory", in_container, 01777, OWNER, 0666, "", "",
         "Unable to open file C:.*MORVALIS\\.DIR for output"},
        {"CAP_FOWNER, in a sticky directory", WITH_FOWNER, 01777, OWNER, 0666, "", "",
         "Old file renamed C:.*MORVALIS\\.BAK"},
        // Keeping a group it is not a member of, it cannot keep that group's setgid.
        {"CAP_CHOWN and CAP_FOWNER, over a setgid file of another group", WITH_BOTH, 0777, OWNER,
         02775, "", "", "Error writing file"},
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
        const std::string before = permissions_and_acl(folder / "MORVALIS.DIR");

        const std::string output =
            run_command("cd " + shell_word(folder) + " && MRVDISP=DOS " + c.runs_as +
                        shell_word(MORVALIS_PROGRAM) + " '*' MORVALIS.DIR <../keys 2>/dev/null")
                .output;
        EXPECT_THAT(output, ContainsRegex(c.message));
        if (std::string_view(c.message).starts_with("Old file renamed")) {
            EXPECT_THAT(output, HasSubstr("Ready"));
            EXPECT_EQ(read_file(folder / "MORVALIS.BAK"), database);
            EXPECT_EQ(permissions_and_acl(folder / "MORVALIS.BAK"), before);
            continue;
        }
        EXPECT_EQ(read_file(folder / "MORVALIS.DIR"), database);
        EXPECT_EQ(permissions_and_acl(folder / "MORVALIS.DIR"), before);
        EXPECT_THAT(names_in(folder), ElementsAre("MORVALIS.DIR"));
    }
}

} // namespace
