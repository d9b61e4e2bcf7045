// The values a picture was drawn from: a change is reported once, a repeat never, NaN is stable.
#include "ShownValues.h"

#include <gtest/gtest.h>

#include <limits>

using fenro::ShownValues;

// Each step's expected flag is checked against update's result in order, so a step's expectation
// depends on every step before it; the last two steps expect -0 to count as a change from 1, and 0
// not to count as a change from -0.
TEST (ShownValues, ReportsEachChangeOnce)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    struct Step { std::initializer_list<double> values; bool changed; const char* what; };
    const Step steps[] = {
        { { 1.0, 2.0 }, true, "the first values" },
        { { 1.0, 2.0 }, false, "the same again" },
        { { 1.0, 2.5 }, true, "one value moved" },
        { { 1.0, 2.5, 0.0 }, true, "one more value" },
        { { 1.0, 2.5 }, true, "one value fewer" },
        { { 1.0, nan }, true, "a value became NaN" },
        { { 1.0, nan }, false, "NaN again" },
        { { -0.0, nan }, true, "1 became -0" },
        { { 0.0, nan }, false, "-0 and 0 are the same" },
    };

    ShownValues shown;
    for (const auto& step : steps)
        EXPECT_EQ (shown.update (step.values), step.changed) << step.what;
}

TEST (ShownValues, ValuesBeyondTheCapacityAreIgnored)
{
    ShownValues shown;
    // With nine values given, the test expects a change in the ninth to go unreported and a change
    // in the eighth to be reported, so update looks at no more than eight values.
    shown.update ({ 0, 1, 2, 3, 4, 5, 6, 7, 8 });
    EXPECT_FALSE (shown.update ({ 0, 1, 2, 3, 4, 5, 6, 7, 99 }));
    EXPECT_TRUE (shown.update ({ 0, 1, 2, 3, 4, 5, 6, 70, 99 }));
}
