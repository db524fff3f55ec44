// The name of a test case parameterised by the circuit.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "calc/kind.h"

namespace velmora::test {

inline std::string CircuitCaseName(const testing::TestParamInfo<Circuit>& i) {
  switch (i.param) {
    case Circuit::OneCascade: return "OneCascade";
    case Circuit::TwoCascade: return "TwoCascade";
    case Circuit::Tube: return "Tube";
  }
  return "Unknown";
}

}  // namespace velmora::test
