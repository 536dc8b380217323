#pragma once
// Shared set-up of the creature and item tests: the built-in definitions, empty
// identification tables, a seeded generator and no message log.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

class MOB;
class ITEM;

class SIMTEST : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The bytes that save() writes.
template <typename T>
std::string
sim_record(const T &thing)
{
    std::ostringstream os;
    thing.save(os);
    return os.str();
}
