// Every fixed Russian text the program shows, looked up by its dotted id
// ("UOUT.NONNUM", "GEN.CALCFAIL", "TUBE.NO_IGNITION.a", ...).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numbers/message_id.h"

namespace velmora {

// The names of the message ids, one per row of message_table.inc:
// msg::UOUT_NONNUM is "UOUT.NONNUM", msg::UIN_ZERO_a is "UIN.ZERO.a".
namespace msg {
#define VELMORA_MESSAGE(name, id, text) inline constexpr MessageId name = MessageTable::Row(id);
#include "numbers/message_table.inc"
#undef VELMORA_MESSAGE
}  // namespace msg

// The text of a message id.
const std::string& MessageText(MessageId id);

// The text of a message id with "{name}" fields filled in.
std::string FillMessage(MessageId id, const std::vector<std::pair<std::string_view, std::string>>& fields);

bool HasMessage(std::string_view id);

// The id of a dotted text read back (from a file, a test's table); throws
// std::out_of_range for a text the table does not have.
MessageId MessageIdOf(std::string_view dotted);

// All ids in table order (for the tests that walk the table).
std::vector<MessageId> AllMessageIds();

// The overwrite question wraps the full file name.
std::string OverwriteQuestion(std::string_view fullFileName);

// The application title: taskbar name and caption of the simple message boxes.
inline constexpr std::string_view kApplicationTitle = "Velmora";
inline constexpr std::string_view kAttentionCaption = "Внимание!";
inline constexpr std::string_view kHelpFileName = "Help for Velmora.chm";

}  // namespace velmora
