// The program keeps its state in globals, so every test runs in a process of its own, also when
// the binary is started by hand.
#include <gtest/gtest.h>

#include <sstream>

#include <fnmatch.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Takes the filter apart at its colons, and one matching pattern is enough. Without flags, fnmatch
// lets * match a slash too, as in the names of parameterized tests.
bool is_selected(const std::string& name) {
    std::istringstream patterns(GTEST_FLAG_GET(filter));
    for (std::string pattern; std::getline(patterns, pattern, ':');)
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            return true;
    return false;
}

std::vector<std::string> selected_tests() {
    std::vector<std::string> names;
    const testing::UnitTest& all = *testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
            if (const auto name = std::string(suite.name()) + '.' + suite.GetTestInfo(t)->name();
                is_selected(name))
                names.push_back(name);
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::vector<std::string> names = selected_tests();
    // A single test needs no child, and a listing is left to GoogleTest.
    if (names.size() <= 1 || GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    int failed = 0;
    for (const std::string& name : names) {
        // The child inherits the parsed flags, narrows the filter to its one test and leaves main
        // with that result.
        if (fork() == 0) {
            GTEST_FLAG_SET(filter, name);
            GTEST_FLAG_SET(brief, true);
            return RUN_ALL_TESTS();
        }
        // Stays 1 if wait fails, so a child that could not be started counts as failed, as does
        // one that a signal ended.
        int status = 1;
        wait(&status);
        failed += status != 0;
    }
    std::printf("%d passed, %d failed\n", static_cast<int>(names.size()) - failed, failed);
    return failed != 0;
}
