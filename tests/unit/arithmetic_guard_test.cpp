// The arithmetic guard: a division by zero or a stored value beyond the float
// range is a fault the calculation reports, not a value it passes on.
#include <gtest/gtest.h>

#include "numbers/extended.h"

namespace velmora {
namespace {

TEST(ArithmeticGuardTest, FaultsAreRaisedNotPassedOn) {
  EXPECT_THROW(Div(1, 0), ArithmeticFault);
  EXPECT_THROW(Div(0, 0), ArithmeticFault);
  EXPECT_THROW(Store(ext(1e39)), ArithmeticFault);
  EXPECT_THROW(Store(-kFloatOverflow), ArithmeticFault);
  EXPECT_NO_THROW(Store(ext(3.4028234e38)));
  EXPECT_EQ(Store(ext(1e-50)), ext(0));  // underflow is not a fault
}

}  // namespace
}  // namespace velmora
