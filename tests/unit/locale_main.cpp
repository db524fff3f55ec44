// The core tests run as the program does on a desktop: with the process
// locale taken from the environment (QApplication does the same), so that
// any locale-dependent conversion in the core shows up as a wrong digit.
#include <gtest/gtest.h>

#include <clocale>

#include "locale_check.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  ::testing::InitGoogleTest(&argc, argv);
  if (!velmora::test::VerifyRequestedLocale()) return 1;
  return RUN_ALL_TESTS();
}
