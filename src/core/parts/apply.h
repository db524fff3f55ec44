// Putting a part's data into the input fields of the circuit on screen, and
// the record of which part filled which element. The mapping from the part's
// columns to the fields of each circuit is one table (apply.cpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/field.h"
#include "calc/kind.h"
#include "parts/parts.h"

namespace velmora::parts {

// The stabilizing elements of the three circuits.
enum class Element { VD1, VD2, VL1 };

std::string_view ElementName(Element e);  // "VD1", "VD2", "VL1"

// The elements the circuit of a layout has, in schematic order.
std::vector<Element> ElementsOf(Circuit circuit);

struct FieldWrite {
  Field field;
  std::string_view quantity;  // symbol of the field's quantity ("Iст.мин")
  std::string text;           // with the window's decimal separator
};

struct ApplyPlan {
  std::string refusal;  // non-empty: the part does not fit; nothing is written
  std::vector<FieldWrite> writes;           // in increasing field order
  std::vector<std::string_view> missing;    // quantities the part has no value for
  std::vector<std::string> adjusted;        // values changed to fit the field's rule, explained
};

// What the part gives the fields of `element` in the layout `onScreen`. The
// nominal voltage goes into Uн.ном only when the load voltage is the given
// one and the element sets it (VD1 of one cascade, VD2 of two, the tube).
// The field rules want aст.мин ≤ 0 ≤ aст.макс: a coefficient range that lies
// wholly on one side of zero is widened to zero, and `adjusted` says so.
ApplyPlan PlanApply(const Part& part, CalculationKind onScreen, Element element, std::string_view decimalSeparator);

// True when writing `next` over `current` would destroy something the user
// typed: the field holds a number other than zero, or any other text, and
// not already `next`. Empty fields and zeros are not data.
bool WouldOverwrite(std::string_view current, std::string_view next, std::string_view decimalSeparator);

// The message after a part has been applied, or empty when every field was
// filled as the part gives it; for a plan that writes nothing, why.
std::string ApplySummary(const Part& part, Element element, const ApplyPlan& plan);

// The question before a part replaces what the user typed, naming the
// element and the fields (`symbols`, as in FieldWrite::quantity):
// "Заменить данные VD2 (Uн.ном, Iст2.мин) данными BZX79-C5V6?"
std::string ReplaceQuestion(const Part& part, Element element, const std::vector<std::string_view>& symbols);

// What applying `plan` over the fields on screen (`fieldText`) replaces:
// every field of the plan whose text it changes and that is not blank, zeros
// included (a zero coefficient is a value too). The user is asked only when
// one of them holds typed data (WouldOverwrite); the question names them all.
struct Replacement {
  std::vector<std::string_view> symbols;  // in the plan's order
  bool ask = false;
};
Replacement ReplacedBy(const ApplyPlan& plan, const FieldReader& fieldText, std::string_view decimalSeparator);

struct AppliedPart {
  Element element;
  Part part;
  std::vector<std::pair<Field, std::string>> fields;  // text the part put there
};

// Which part filled which element. A record lives until one of the fields it
// filled holds another text (edited by hand, cleared, an example, another part).
class AppliedParts {
 public:
  void Record(Element element, const Part& part, const ApplyPlan& plan);
  void Forget(Element element);
  void Revalidate(const FieldReader& fieldText);
  const AppliedPart* For(Element element) const;
  const std::vector<AppliedPart>& All() const { return records_; }

 private:
  std::vector<AppliedPart> records_;
};

}  // namespace velmora::parts
