// Stored Reals keep 40 significant bits, rounded to nearest with ties to even.
#include "scene/real.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Real, KeepsFortySignificantBits) {
  const double ulp = std::ldexp(1.0, -39);  // the last kept bit of a number in [1, 2)
  struct Case {
    double in, stored;
  };
  const Case cases[] = {
      {1.0, 1.0},
      {1.0 + ulp, 1.0 + ulp},
      {1.0 + ulp * 0.25, 1.0},           // below half: down
      {1.0 + ulp * 0.75, 1.0 + ulp},     // above half: up
      {1.0 + ulp * 0.5, 1.0},            // tie, last bit even: stays
      {1.0 + ulp * 1.5, 1.0 + 2 * ulp},  // tie, last bit odd: up to even
      {-(1.0 + ulp * 0.75), -(1.0 + ulp)},
      {2.0 - ulp * 0.5, 2.0},  // rounds up into the next binade
      {0.0, 0.0},
      {-0.5, -0.5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<double>(Real(c.in)), c.stored) << c.in;
  }
}

TEST(Real, AgreesWithTheValueToAboutTwelveDigits) {
  for (double value : {0.01745, 2.66, -2.66, std::sin(3.0 * 0.01745), 1.0 / 3.0, 5.32e-7}) {
    const double stored = Real(value);
    EXPECT_NE(stored, value);
    EXPECT_NEAR(stored, value, std::abs(value) * std::ldexp(1.0, -40));
  }
}
