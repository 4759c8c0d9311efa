#pragma once

#include "tests/support/machine.h"

#include <gmock/gmock.h>

using namespace std::string_literals;
using testing::AllOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

using lines = std::vector<std::string>;

// A key that is left over means that a question the test expected was never asked.
class MachineTest : public testing::Test, public test_machine {
protected:
    void TearDown() override { EXPECT_FALSE(keys_left()) << shown(); }
};
