// Example data sets (see examples.h).
#include "calc/examples.h"

#include <charconv>
#include <cmath>

namespace velmora {

const std::vector<ExampleField>& OneCascadeExample() {
  static const std::vector<ExampleField> d = {{1, 10},   {2, 0},     {3, 10},  {4, 15},  {5, 10},
                                              {6, 3},    {7, 20},    {10, 12}, {13, -10}, {14, 60},
                                              {17, 0.08}, {19, 0},   {22, 40}};
  return d;
}

const std::vector<ExampleField>& TwoCascadeExample() {
  static const std::vector<ExampleField> d = {
      {1, 20},   {2, 0},     {3, 10},    {4, 15},   {5, 10},    {6, 3},     {7, 20},
      {8, 3},    {9, 20},    {10, 12},   {11, 12},  {13, -15},  {14, 55},   {15, -15},
      {16, 50},  {17, 0.07}, {18, 0.05}, {19, -0.07}, {20, -0.095}, {21, 45}, {22, 50}};
  return d;
}

const std::vector<ExampleField>& TubeExample() {
  static const std::vector<ExampleField> d = {{1, 500}, {2, 0.065}, {3, 0.07}, {4, 5},  {5, 5},
                                              {6, 0.003}, {7, 0.1}, {13, 2},   {19, 430}};
  return d;
}

std::string ExampleFieldText(double value, std::string_view sep) {
  // std::to_chars writes the C locale's characters whatever the process
  // locale is; the separator comes only from the caller.
  char buf[64];
  if (value == std::trunc(value)) {
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0);
    std::string s(buf, r.ptr);
    return s == "-0" ? "0" : s;
  }
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  if (auto p = s.find('.'); p != std::string::npos) s.replace(p, 1, sep);
  return s;
}

}  // namespace velmora
