// Looking up the texts of message_table.inc by id.
#include "numbers/messages.h"

#include <stdexcept>
#include <utility>

namespace velmora {
namespace {

struct Message {
  MessageId id;
  std::string text;
};

// Built on the first call and never changed afterwards, so the references MessageText returns stay
// valid until static destruction at exit.
const std::vector<Message>& Table() {
  static const std::vector<Message> table = {
#define VELMORA_MESSAGE(name, id, text) {msg::name, text},
#include "numbers/message_table.inc"
#undef VELMORA_MESSAGE
  };
  return table;
}

}  // namespace

// Scans in table order, so the first row wins if an id is repeated; an id without a row throws
// instead of giving an empty text.
const std::string& MessageText(MessageId id) {
  for (const auto& m : Table())
    if (m.id == id) return m.text;
  throw std::out_of_range("unknown message id: " + std::string(id));
}

// Returns the id stored in the row, not one made from `dotted`.
MessageId MessageIdOf(std::string_view dotted) {
  for (const auto& m : Table())
    if (m.id == dotted) return m.id;
  throw std::out_of_range("unknown message id: " + std::string(dotted));
}

bool HasMessage(std::string_view id) {
  for (const auto& m : Table())
    if (m.id == id) return true;
  return false;
}

std::vector<MessageId> AllMessageIds() {
  std::vector<MessageId> ids;
  for (const auto& m : Table()) ids.push_back(m.id);
  return ids;
}

std::string FillMessage(MessageId id, const std::vector<std::pair<std::string_view, std::string>>& fields) {
  // A copy, so filling leaves the shared table untouched.
  std::string text = MessageText(id);
  for (const auto& [name, value] : fields) {
    const std::string key = "{" + std::string(name) + "}";
    // Replaces the first occurrence only: "{n}/{n}" with n = 3 gives "3/{n}". A field the text
    // lacks is skipped, and later fields also search values already inserted.
    if (const size_t at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
  }
  return text;
}

std::string OverwriteQuestion(std::string_view fullFileName) {
  return "Перезаписать существующий файл " + std::string(fullFileName) + " ?";
}

}  // namespace velmora
