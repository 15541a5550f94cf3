// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names each row of a parameterised GoogleTest after the row's `name`
// field, so that a failure says which case broke:
//   INSTANTIATE_TEST_SUITE_P(Pages, CalculationTest, testing::ValuesIn(rows), RowName());

#include <string>

struct RowName {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return std::string(info.param.name);
    }
};
