/*
 * Injects device errors and a failed allocation, then checks the messages shown, the exit status
 * and the state that crit_read reports until crit_clear resets it.
 */
#include "console/critical.h"
#include "tests/extended/fixture.h"

namespace {

using ExtendedCapture = ExtendedTest;

TEST_F(ExtendedCapture, DeviceErrorsReachTheCommandsThatMeetThem) {
    EXPECT_EQ(crit_read(), 0);
    add_disk("ONE");
    fail(file_op::create, EROFS);
    EXPECT_THAT(at_menu("w\r"), HasSubstr("Can't write, check disk for write protection"));
    EXPECT_EQ(crit_read(), 1);
    crit_clear();
    EXPECT_EQ(crit_read(), 0);

    label('A', "FAILING");
    // Only listing a directory fails, with EIO; 0 leaves the other operations without an error.
    fault = [](file_op op, const std::string&) { return op == file_op::list ? EIO : 0; };
    EXPECT_THAT(at_menu("ai "), HasSubstr("General failure error reading disk."));
}

TEST_F(ExtendedCapture, WithoutMemoryForTheHandlerTheProgramEnds) {
    allocations_before_failure = 0;
    EXPECT_EQ(exit_status_of(crit_hook), 1);
    EXPECT_EQ(standard_error, "Insufficient DOS memory to install error handler\n");
}

} // namespace
