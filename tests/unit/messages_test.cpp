// The message table: ids unique, texts present, every id a plan names exists.
#include <gtest/gtest.h>

#include <set>
#include <type_traits>

#include "calc/commands.h"
#include "numbers/messages.h"

namespace velmora {
namespace {

TEST(MessagesTest, IdsAreUniqueAndTextsNonEmpty) {
  std::set<std::string_view> seen;
  for (MessageId id : AllMessageIds()) {
    // insert reports false for an id already seen. The set holds views, not copies, so the
    // characters must outlive the loop's id.
    EXPECT_TRUE(seen.insert(id).second) << id;
    EXPECT_FALSE(MessageText(id).empty()) << id;
    EXPECT_EQ(MessageIdOf(id.str()), id);
  }
  // An unknown id throws instead of yielding a default, so a misspelled id in the tests below
  // fails them.
  EXPECT_THROW(MessageIdOf("NO.SUCH_ID"), std::out_of_range);
}

// Only the table makes ids: a typed text does not pass for one.
static_assert(!std::is_convertible_v<const char*, MessageId>);
static_assert(!std::is_convertible_v<std::string_view, MessageId>);
// Convertibility covers implicit conversions only; these two also rule out an explicit public
// constructor.
static_assert(!std::is_constructible_v<MessageId, std::string_view>);
static_assert(!std::is_constructible_v<MessageId, const char*>);

TEST(MessagesTest, QuotedTextsAreExact) {
  EXPECT_EQ(MessageText(MessageIdOf("GEN.CALCFAIL")), "При выполнении расчёта произошла ошибка.");
  // Adjacent literals join with nothing between them, so the space ending each piece is part of
  // the expected text.
  EXPECT_EQ(MessageText(MessageIdOf("UOUT.NONNUM")),
            "В поле ввода \"Стабилизированное номинальное напряжение нагрузки Uн.ном, В\" введены нечисловые "
            "данные. Введите, пожалуйста, число.");
  EXPECT_EQ(MessageText(MessageIdOf("TUBE.NO_IGNITION.a")),
            "Разряд в газоразрядном стабилитроне не возникнет. Примените газоразрядный стабилитрон с меньшим "
            "напряжением возникновения разряда Uвх.разр.");
  EXPECT_EQ(OverwriteQuestion("/tmp/a.txt"), "Перезаписать существующий файл /tmp/a.txt ?");
}

TEST(MessagesTest, EveryPlannedCheckHasItsText) {
  // The check runs over plan steps, so a kind with an empty plan would pass with nothing checked.
  for (const CalculationKind kind : kAllCalculationKinds)
    for (const CheckStep& s : CheckPlanOf(kind)) EXPECT_TRUE(HasMessage(s.message)) << s.message;
}

}  // namespace
}  // namespace velmora
