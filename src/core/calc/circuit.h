// The shape of a circuit, written once: which input fields it reads (in the
// order it reads, checks and reports them), the record member each one fills
// and its checks; which results it shows, the record member each comes from,
// its label, decimals and text form (in report order). Plans, records, label
// texts, the report and the window's layouts are all read from these rows.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <initializer_list>
#include <vector>

#include "calc/field.h"
#include "calc/kind.h"
#include "calc/input_checks.h"
#include "numbers/numbers.h"
#include "numbers/number_text.h"

namespace velmora {

// The result labels of the main window.
enum class ResultLabel { L1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12, L23 };

inline constexpr std::array<ResultLabel, 13> kAllResultLabels = {
    ResultLabel::L1, ResultLabel::L2, ResultLabel::L3,  ResultLabel::L4,  ResultLabel::L5,  ResultLabel::L6,
    ResultLabel::L7, ResultLabel::L8, ResultLabel::L9, ResultLabel::L10, ResultLabel::L11, ResultLabel::L12,
    ResultLabel::L23};

constexpr std::string_view ControlName(ResultLabel l) {
  constexpr std::string_view names[] = {"L1", "L2", "L3",  "L4",  "L5",  "L6", "L7",
                                        "L8", "L9", "L10", "L11", "L12", "L23"};
  return names[static_cast<int>(l)];
}

// The checks of one field, written without the field they belong to: the
// plan fills it in from the row.
namespace check {
constexpr CheckStep Read(MessageId msg) { return {CheckKind::Read, 0, 0, 0, msg}; }
constexpr CheckStep Above(ext limit, MessageId msg) { return {CheckKind::Above, 0, limit, 0, msg}; }
constexpr CheckStep Below(ext limit, MessageId msg) { return {CheckKind::Below, 0, limit, 0, msg}; }
constexpr CheckStep Negative(MessageId msg) { return {CheckKind::Below, 0, 0, 0, msg}; }
constexpr CheckStep Positive(MessageId msg) { return {CheckKind::Above, 0, 0, 0, msg}; }
constexpr CheckStep Zero(MessageId msg) { return {CheckKind::EqualsZero, 0, 0, 0, msg}; }
// Cross-field checks: `other` has been read before.
constexpr CheckStep LessThan(Field other, MessageId msg) {
  return {CheckKind::FieldLess, 0, 0, FieldNumber(other), msg};
}
constexpr CheckStep GreaterThan(Field other, MessageId msg) {
  return {CheckKind::FieldGreater, 0, 0, FieldNumber(other), msg};
}
constexpr CheckStep EqualTo(Field other, MessageId msg) {
  return {CheckKind::FieldEqual, 0, 0, FieldNumber(other), msg};
}
// A check of an earlier field that can only run once this one is known.
constexpr CheckStep Then(CheckStep step, Field of) {
  step.field = FieldNumber(of);
  return step;
}
}  // namespace check

template <class Input>
struct FieldRow {
  Field field;
  float Input::*member;
  std::string_view symbol;  // as in the field's hint
  std::string_view unit;
  std::string_view hint;  // of the field and of its line in the report
  std::vector<CheckStep> checks;  // the read first; the field is filled in by the plan
};

template <class Result>
struct ResultRow {
  float Result::*member;
  ResultLabel label;
  std::string_view symbol;  // with the load voltage given; U is Uн.ном when Uвх.ном is given
  std::string_view unit;
  std::string_view hint;  // of the label and of its line in the report, with the load voltage given
  int decimals;  // rounded to this many before it is stored or shown
  bool power;    // shown by FormatPower ("менее 1 мВт" below a milliwatt)
};

// A circuit's rows (fields or results) from pieces, in their order.
template <class Row>
std::vector<Row> Joined(std::initializer_list<std::vector<Row>> pieces) {
  std::vector<Row> rows;
  for (const auto& piece : pieces) rows.insert(rows.end(), piece.begin(), piece.end());
  return rows;
}

template <class Input, class Result>
struct CircuitDescriptor {
  using InputRecord = Input;
  using ResultRecord = Result;
  Circuit circuit;
  std::vector<FieldRow<Input>> fields;     // read, checked and reported in this order
  std::vector<ResultRow<Result>> results;  // reported in this order
  // The first field holds Uвх.ном when the input voltage is given: its
  // checks then, in place of the first row's.
  std::vector<CheckStep> inputGivenChecks;
};

// The checks of a calculation: each field's checks in field order.
template <class D>
CheckPlan PlanOf(const D& d, bool inputGiven) {
  CheckPlan plan;
  for (const auto& row : d.fields) {
    const bool nominal = row.field == Field::Unom;
    const auto& steps = inputGiven && nominal ? d.inputGivenChecks : row.checks;
    for (CheckStep s : steps) {
      if (s.field == 0) s.field = FieldNumber(row.field);
      plan.push_back(s);
    }
  }
  return plan;
}

template <class D>
typename D::InputRecord InputFrom(const D& d, const FieldValues& values) {
  typename D::InputRecord in{};
  for (const auto& row : d.fields) in.*row.member = values[static_cast<std::size_t>(FieldNumber(row.field))];
  return in;
}

// Every result rounded to its shown decimals, as it is kept and shown.
template <class D>
Outcome<typename D::ResultRecord> Rounded(const D& d, Outcome<typename D::ResultRecord> o) {
  if (o.result)
    for (const auto& row : d.results) (*o.result).*row.member = RoundToDecimals((*o.result).*row.member, row.decimals);
  return o;
}

// The caption of one result label.
template <class Row, class Result>
std::string ResultText(const Row& row, const Result& r, std::string_view decimalSeparator) {
  const float v = r.*row.member;
  return row.power ? FormatPower(v, decimalSeparator) : FormatFixed(v, row.decimals, decimalSeparator);
}

// The fields and result labels of a circuit, for code that needs only names.
std::vector<Field> FieldsOf(Circuit c);
std::vector<ResultLabel> ResultLabelsOf(Circuit c);

}  // namespace velmora
