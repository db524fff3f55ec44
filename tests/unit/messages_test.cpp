// The message table: ids unique, texts present, every id a plan names exists.
#include <gtest/gtest.h>

#include <set>

#include "calc/commands.h"
#include "numbers/messages.h"

namespace velmora {
namespace {

TEST(MessagesTest, IdsAreUniqueAndTextsNonEmpty) {
  std::set<std::string_view> seen;
  for (std::string_view id : AllMessageIds()) {
    EXPECT_TRUE(seen.insert(id).second) << id;
    EXPECT_FALSE(MessageText(id).empty()) << id;
  }
  EXPECT_THROW(MessageText("NO.SUCH_ID"), std::out_of_range);
}

TEST(MessagesTest, QuotedTextsAreExact) {
  EXPECT_EQ(MessageText("GEN.CALCFAIL"), "При выполнении расчёта произошла ошибка.");
  EXPECT_EQ(MessageText("UOUT.NONNUM"),
            "В поле ввода \"Стабилизированное номинальное напряжение нагрузки Uн.ном, В\" введены нечисловые "
            "данные. Введите, пожалуйста, число.");
  EXPECT_EQ(MessageText("TUBE.NO_IGNITION.a"),
            "Разряд в газоразрядном стабилитроне не возникнет. Примените газоразрядный стабилитрон с меньшим "
            "напряжением возникновения разряда Uвх.разр.");
  EXPECT_EQ(OverwriteQuestion("/tmp/a.txt"), "Перезаписать существующий файл /tmp/a.txt ?");
}

TEST(MessagesTest, EveryPlannedCheckHasItsText) {
  for (const CalculationCommand* c : AllCalculationCommands())
    for (const CheckStep& s : CheckPlanOf(c->kind)) EXPECT_TRUE(HasMessage(s.message)) << s.message;
}

}  // namespace
}  // namespace velmora
