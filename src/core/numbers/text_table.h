// A table as the core writes it for every view: a window fills its table
// widget from it, the design sheet prints it, a test reads its cells.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct TextRow {
  std::vector<std::string> cells;
  std::optional<bool> pass;  // the row's verdict; none: a plain row
  // A miss no larger than the model's own uncertainty: neither passed nor
  // failed (the row is marked apart, whatever `pass` says).
  bool borderline = false;
};

struct TextTable {
  std::string title;
  std::vector<std::string> header;
  std::vector<TextRow> rows;
};

}  // namespace velmora
