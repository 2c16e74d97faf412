#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace velmora::test {

// Names each row of a TEST_P table, so that a failure and --gtest_filter say which case it is:
// INSTANTIATE_TEST_SUITE_P(…, testing::Values(…), Zeilenname()). A row is named by its `name`
// field, or else by a NameDerZeile(row) declared beside the row's type; a row of
// testing::Combine joins the names of its parts with "_".
struct Zeilenname
{
    template <class Zeile> std::string operator()(const testing::TestParamInfo<Zeile>& info) const
    {
        return Name(info.param);
    }

    template <class Zeile> static std::string Name(const Zeile& zeile)
    {
        if constexpr (requires { zeile.name; }) {
            return std::string(zeile.name);
        } else if constexpr (requires { std::tuple_size<Zeile>::value; }) {
            return std::apply(
                [](const auto&... teile) {
                    std::string name;
                    ((name += (name.empty() ? "" : "_") + Name(teile)), ...);
                    return name;
                },
                zeile);
        } else {
            return NameDerZeile(zeile);
        }
    }
};

} // namespace velmora::test
