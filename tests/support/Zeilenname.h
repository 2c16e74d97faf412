#pragma once

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {

// Names each row of a TEST_P table by its `name` field, so that a failure and
// --gtest_filter say which case it is: INSTANTIATE_TEST_SUITE_P(…, testing::Values(…),
// Zeilenname()).
struct Zeilenname
{
    template <class Zeile> std::string operator()(const testing::TestParamInfo<Zeile>& info) const
    {
        return std::string(info.param.name);
    }
};

} // namespace velmora::test
