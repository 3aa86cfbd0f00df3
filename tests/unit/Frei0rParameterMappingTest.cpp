// frei0r values (0..1) onto the effect's ranges and options, and back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runner/frei0r/ParameterMapping.h"

namespace {

// Leaves the option lists empty, which makes the mapping treat the parameter as continuous.
runner::ParameterDescription range(float minimum, float maximum) {
    runner::ParameterDescription parameter;
    parameter.minimum = minimum;
    parameter.maximum = maximum;
    return parameter;
}

// Labels and values are filled in step, each value being its index, so options(4) runs from 0 to 3
// and options(1) has a maximum of 0.
runner::ParameterDescription options(int count) {
    runner::ParameterDescription parameter;
    for (int i = 0; i < count; ++i) {
        parameter.optionLabels.push_back("option " + std::to_string(i));
        parameter.optionValues.push_back(static_cast<float>(i));
    }
    parameter.maximum = static_cast<float>(count - 1);
    return parameter;
}

// A range is mapped linearly: 3/29 over 1..30 gives 1 + 3/29 * 29 = 4. Options round to the
// nearest index: with four of them 0.16 * 3 = 0.48 gives 0, 0.17 * 3 = 0.51 gives 1, and 0.5 * 3 =
// 1.5 goes up to 2. Input outside 0..1 is clamped, infinity included, and NaN gives the minimum.
TEST(Frei0rParameterMappingTest, ValuesReachTheEffect) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const struct {
        runner::ParameterDescription parameter;
        double frei0r;
        float effect;
    } cases[] = {
        {range(1.0f, 30.0f), 0.0, 1.0f},
        {range(1.0f, 30.0f), 1.0, 30.0f},
        {range(1.0f, 30.0f), 3.0 / 29.0, 4.0f},
        {range(-1.0f, 1.0f), 0.5, 0.0f},
        {range(-1.0f, 1.0f), 0.25, -0.5f},
        {range(0.0f, 0.99f), 2.0, 0.99f},
        {range(0.0f, 0.99f), -1.0, 0.0f},
        {range(-1.0f, 1.0f), kNaN, -1.0f},
        {range(-1.0f, 1.0f), kInfinity, 1.0f},
        {options(4), 0.0, 0.0f},
        {options(4), 0.16, 0.0f},
        {options(4), 0.17, 1.0f},
        {options(4), 0.5, 2.0f},
        {options(4), 1.0, 3.0f},
        {options(12), 9.0 / 11.0, 9.0f},
        {options(2), 0.49, 0.0f},
        {options(2), 7.0, 1.0f},
        {options(1), 0.7, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frei0r::effectValue(c.parameter, c.frei0r), c.effect)
            << c.frei0r << " over " << c.parameter.minimum << ".." << c.parameter.maximum
            << " with " << c.parameter.optionValues.size() << " options";
}

TEST(Frei0rParameterMappingTest, EffectValuesComeBackWhereTheyWereSet) {
    const runner::ParameterDescription parameters[] = {range(1.0f, 30.0f), range(0.0f, 0.99f),
                                                       range(-1.0f, 1.0f), options(12), options(2)};
    for (const auto& parameter : parameters)
        for (const double frei0r : {0.0, 1.0 / 11.0, 0.5, 9.0 / 11.0, 1.0}) {
            // The round trip is compared on the effect's side because options merge many inputs:
            // with two options 0.5 becomes 1, which comes back as 1.0 and not 0.5, yet still
            // selects option 1.
            const float effect = frei0r::effectValue(parameter, frei0r);
            EXPECT_EQ(frei0r::effectValue(parameter, frei0r::frei0rValue(parameter, effect)),
                      effect)
                << frei0r << " over " << parameter.minimum << ".." << parameter.maximum;
        }
    // A range of no width has nothing to divide by and gives 0.
    EXPECT_EQ(frei0r::frei0rValue(range(2.0f, 2.0f), 2.0f), 0.0);
    // An effect value above the maximum is clamped to 1.
    EXPECT_EQ(frei0r::frei0rValue(range(0.0f, 1.0f), 5.0f), 1.0);
}

}  // namespace
