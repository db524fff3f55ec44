// A part of the library written as its kind, name and series and the values
// it has; every other value unknown.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "parts/parts.h"

namespace velmora::test {

using PartValue = std::pair<std::optional<float> parts::Part::*, float>;

inline parts::Part PartWith(parts::PartKind kind, std::string name, std::string series,
                            std::initializer_list<PartValue> values) {
  parts::Part p;
  p.kind = kind;
  p.name = std::move(name);
  p.series = std::move(series);
  for (const auto& [member, value] : values) p.*member = value;
  return p;
}

}  // namespace velmora::test
