// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names each row of a parameterised GoogleTest after the row's `name`
// field, so that a failure says which case broke:
//   INSTANTIATE_TEST_SUITE_P(Pages, CalculationTest, testing::ValuesIn(rows), RowName());
//
// GoogleTest prints a failing row's parameter too, as raw bytes ("56-byte
// object <...>") unless a PrintTo for it is found beside the row's type.
// A test file brings this one into the namespace of its rows once:
//   namespace {
//   using rows::PrintTo;
// and every row type there with a `name` prints as that name.

#include <ostream>
#include <string>
#include <string_view>

struct RowName {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return std::string(info.param.name);
    }
};

namespace rows {

template <typename Row>
requires requires(const Row& row)
{
    std::string_view(row.name);
}
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

} // namespace rows
