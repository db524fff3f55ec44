// The id of a message of the table (numbers/message_table.inc). Only the
// table makes ids (msg::UOUT_NONNUM, ...), so a typed string cannot pass for
// one: an id that reaches MessageText or a failure is one the table has.
// Read back, an id is its dotted text ("UOUT.NONNUM").
#pragma once

#include <ostream>
#include <string_view>

namespace velmora {

class MessageId {
 public:
  constexpr MessageId() = default;  // no message: success

  constexpr std::string_view str() const { return id_; }
  constexpr operator std::string_view() const { return id_; }
  constexpr bool empty() const { return id_.empty(); }
  constexpr const char* data() const { return id_.data(); }
  constexpr std::size_t size() const { return id_.size(); }

  friend constexpr bool operator==(MessageId a, MessageId b) { return a.id_ == b.id_; }
  friend constexpr bool operator==(MessageId a, std::string_view b) { return a.id_ == b; }
  friend std::ostream& operator<<(std::ostream& out, MessageId id) { return out << id.id_; }

 private:
  friend struct MessageTable;
  explicit constexpr MessageId(std::string_view id) : id_(id) {}
  std::string_view id_;
};

// The one maker of ids: the rows of the table.
struct MessageTable {
  static constexpr MessageId Row(std::string_view id) { return MessageId(id); }
};

}  // namespace velmora
