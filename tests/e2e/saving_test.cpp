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
// The same with /proc covered, so that the namespace's maps cannot be read.
const std::string WITHOUT_PROC =
    AS_SAVER + "unshare -Urm sh -c 'mount -t tmpfs none /proc && exec \"$@\"' - ";
const std::string WITH_CHOWN = AS_SAVER + "--inh-caps=+chown --ambient-caps=+chown ";
const std::string WITH_FOWNER = AS_SAVER + "--inh-caps=+fowner --ambient-caps=+fowner ";
const std::string WITH_BOTH = AS_SAVER + "--inh-caps=+chown,+fowner --ambient-caps=+chown,+fowner ";

// Runs its arguments, after the first, as the root of a user namespace, and of a mount namespace,
// whose maps are the first argument's lines, written from outside once the namespace is there. A
// container's map holds the 65,536 ids from its base on, among them the overflow id that every id
// it does not map shows as. The namespace is made by the first line's outside id.
constexpr const char* IN_CONTAINER = R"script(exec 3<&0
map=$1
shift
base=$(echo "$map" | head -n 1 | cut -d ' ' -f 2)
setpriv --reuid=$base --regid=$base --clear-groups unshare -Um sh -c '
    while [ -z "$(cat /proc/self/uid_map)" ] || [ -z "$(cat /proc/self/gid_map)" ]; do
        sleep 0.01
    done
    exec "$@"' - "$@" <&3 &
while [ "$(readlink /proc/$!/ns/user)" = "$(readlink /proc/self/ns/user)" ]; do sleep 0.01; done
echo "$map" >/proc/$!/uid_map && echo "$map" >/proc/$!/gid_map || kill $!
wait $!
)script";

command_result shell(const std::string& command) {
    return run_command(command + " 2>&1");
}

// Empty where the savers can be staged here, else why not.
std::string why_not_staged(const std::vector<std::string>& tools) {
    if (geteuid() != 0)
        return "staging another user needs the superuser";
    for (const std::string& tool : tools)
        if (const auto tried = shell(tool + "true"); tried.status != 0)
            return "the kernel refuses `" + tool + "`: " + tried.output;
    const scratch_directory probe;
    write_file(probe / "f", "");
    if (const auto tried = shell("setfacl -m u:4104:r " + shell_word(probe / "f"));
        tried.status != 0)
        return "no ACLs here: " + tried.output;
    return "";
}

// The ACL names ids that the namespace does not map, so the kernel refuses it to the new file, and
// a saver who may give a file away but not set its mode leaves it with the directory's ACL: neither
// may stand. One who keeps a group it is not in cannot keep that group's setgid, which goes as a
// change of mode by them would drop it. In a sticky directory a namespace's root, a container's
// too, has no power over another's file, which CAP_FOWNER gives: the one is refused before anything
// is made, also where /proc is covered, the other saves. A container's root saves over a file whose
// owner it does not map, and gives no file to the id that owner shows as, whoever that id is
// outside; where it cannot tell which id that is, it keeps no owner or group but its own. A map
// that holds every id, in however many ranges, shows nobody as nobody.
TEST(Saving, WhatTheKernelGrantsTheSaverDecidesWhetherASaveStandsAndNothingElseChanges) {
    const scratch_directory scratch;
    ASSERT_EQ(chmod(scratch.path.c_str(), 0711), 0);
    // Where every saver can reach it, wherever the build lies.
    const fs::path program = scratch / "morvalis";
    fs::copy_file(MORVALIS_PROGRAM, program);
    write_script(scratch / "in-container", IN_CONTAINER);
    const std::string in_map = (scratch / "in-container").string() + ' ';
    const std::string in_container = in_map + "'0 100000 65536' ";
    const std::string in_low_container = in_map + "'0 0 65536' ";
    // Where the overflow ids cannot be read.
    const std::string without_sys =
        in_container + "sh -c 'mount -t tmpfs none /proc/sys && exec \"$@\"' - ";
    // Every id, in two ranges.
    const std::string in_split_map = in_map + "'0 0 1000\n1000 1000 4294966295' ";
    const std::vector<std::string> tools = {IN_NAMESPACE, WITHOUT_PROC,     WITH_BOTH,
                                            in_container, in_low_container, without_sys,
                                            in_split_map};
    if (const std::string why = why_not_staged(tools); !why.empty())
        GTEST_SKIP() << why;
    for (const std::string& tool : tools)
        ASSERT_EQ(shell(tool + "test -x " + shell_word(program)).status, 0) << tool;
    write_file(scratch / "keys", "\033ai xrw\r\021y");
    ASSERT_EQ(run_command("cd " + shell_word(scratch.path) + " && MRVDISP=DOS MRVDRIVE_A=" +
                          shell_word(SOURCE_DIR "/examples/pictures") + ' ' + shell_word(program) +
                          " <keys >/dev/null 2>&1")
                  .status,
              0);
    const std::string database = read_file(scratch / "MORVALIS.DIR");
    // The configuration's notice, then W and the name as it stands.
    write_file(scratch / "keys", "\rw\r");

    constexpr const char* LOW_CONTAINER_LEFT = "0:0 755\nuser::rwx\ngroup::r-x\nother::r-x\n\n";
    const struct {
        const char* saver;
        std::string runs_as;
        uid_t directory_owner;
        mode_t directory_mode;
        uid_t file_owner;
        gid_t file_group;
        mode_t file_mode;
        const char* directory_acl;
        const char* file_acl;
        // The DOS path of the scratch directory stands before the name.
        const char* message;
        // Where the save stands: the owner, group, mode and ACL of the new file, and of its .BAK
        // where that is not the previous file itself.
        const char* left = nullptr;
        const char* bak_left = nullptr;
    } cases[] = {
        {"the root of a user namespace, over an ACL naming ids it does not map", IN_NAMESPACE,
         OWNER, 0777, SAVER, SAVER, 0640, "", "-m u:4103:rw,g:4105:r,m::rw", "Error writing file"},
        {"CAP_CHOWN alone, in a directory that hands an ACL down", WITH_CHOWN, OWNER, 0777, OWNER,
         OWNER, 0664, "-d -m u:4104:rw,g:4105:rw", "", "Error writing file"},
        {"the root of a user namespace, in a sticky directory", IN_NAMESPACE, OWNER, 01777, OWNER,
         OWNER, 0666, "", "", "Unable to open file C:.*MORVALIS\\.DIR for output"},
        {"the root of a user namespace, in a sticky directory, with /proc covered", WITHOUT_PROC,
         OWNER, 01777, OWNER, OWNER, 0666, "", "",
         "Unable to open file C:.*MORVALIS\\.DIR for output"},
        {"the root of a container, in a sticky directory", in_container, OWNER, 01777, OWNER, OWNER,
         0666, "", "", "Unable to open file C:.*MORVALIS\\.DIR for output"},
        {"CAP_FOWNER, in a sticky directory", WITH_FOWNER, OWNER, 01777, OWNER, OWNER, 0666, "", "",
         "Old file renamed C:.*MORVALIS\\.BAK",
         "4102:4102 666\nuser::rw-\ngroup::rw-\nother::rw-\n\n"},
        // Keeping a group it is not a member of, it cannot keep that group's setgid, which goes.
        {"CAP_CHOWN and CAP_FOWNER, over a setgid file of another group", WITH_BOTH, OWNER, 0777,
         OWNER, OWNER, 02775, "", "", "Old file renamed C:.*MORVALIS\\.BAK",
         "4101:4101 775\nuser::rwx\ngroup::rwx\nother::r-x\n\n"},
        // The owner shows as the container's nobody, who is another user outside.
        {"the root of a container, in its own directory, over a file of its group", in_container,
         100000, 0755, OWNER, 100000, 0660, "", "", "Old file renamed C:.*MORVALIS\\.BAK",
         "100000:100000 660\nuser::rw-\ngroup::rw-\nother::---\n\n"},
        // Here nobody is the host's own; the hard link to a setuid file is refused, so the .BAK
        // is a copy.
        {"the root of a container, over a setuid file of ids it does not map", in_low_container, 0,
         0755, 70000, 70001, 06755, "", "", "Old file renamed C:.*MORVALIS\\.BAK",
         LOW_CONTAINER_LEFT, LOW_CONTAINER_LEFT},
        // Not knowing which id stands for nobody, it keeps no owner or group but its own.
        {"the root of a container, with /proc/sys covered, over a file of ids it maps", without_sys,
         100000, 0755, 100001, 100001, 0640, "", "", "Old file renamed C:.*MORVALIS\\.BAK",
         "100000:100000 600\nuser::rw-\ngroup::---\nother::---\n\n"},
        // No id shows as nobody here: the owner and the group are kept, whoever they are.
        {"the root of a namespace that maps every id in two ranges, over a file of 65534",
         in_split_map, 0, 0755, 65534, 65534, 0640, "", "", "Old file renamed C:.*MORVALIS\\.BAK",
         "65534:65534 640\nuser::rw-\ngroup::r--\nother::---\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saver);
        const fs::path folder = scratch / "shared";
        fs::remove_all(folder);
        fs::create_directory(folder);
        write_file(folder / "MORVALIS.DIR", database);
        ASSERT_EQ(chown(folder.c_str(), c.directory_owner, c.directory_owner), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.directory_mode), 0);
        ASSERT_EQ(chown((folder / "MORVALIS.DIR").c_str(), c.file_owner, c.file_group), 0);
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
                        shell_word(program) + " '*' MORVALIS.DIR <../keys 2>/dev/null")
                .output;
        EXPECT_THAT(output, ContainsRegex(c.message));
        if (c.left) {
            EXPECT_THAT(output, HasSubstr("Ready"));
            EXPECT_EQ(permissions_and_acl(folder / "MORVALIS.DIR"), c.left);
            EXPECT_EQ(read_file(folder / "MORVALIS.BAK"), database);
            EXPECT_EQ(permissions_and_acl(folder / "MORVALIS.BAK"),
                      c.bak_left ? c.bak_left : before);
            EXPECT_THAT(names_in(folder), ElementsAre("MORVALIS.BAK", "MORVALIS.DIR"));
            continue;
        }
        EXPECT_EQ(read_file(folder / "MORVALIS.DIR"), database);
        EXPECT_EQ(permissions_and_acl(folder / "MORVALIS.DIR"), before);
        EXPECT_THAT(names_in(folder), ElementsAre("MORVALIS.DIR"));
    }
}

} // namespace
