// The check phase of a calculation: fields are read one at a time in a fixed
// order and each check runs as soon as its fields are known; the first
// failure names its message and nothing after it is read.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/field.h"
#include "numbers/numbers.h"
#include "numbers/outcome.h"

namespace velmora {

// Indexed by field number (Edit1 .. Edit22).
using FieldValues = std::array<float, 23>;

enum class CheckKind {
  Read,          // read the field; a non-number fails with `message`
  Above,         // value > limit fails
  Below,         // value < limit fails
  EqualsZero,    // value == 0 fails
  FieldLess,     // value < value of `other` fails
  FieldGreater,  // value > value of `other` fails
  FieldEqual,    // value == value of `other` fails
};

// A plan keeps field numbers, so a step can be written before its field is
// known (0: filled in from the circuit's row).
struct CheckStep {
  CheckKind kind;
  int field;
  ext limit = 0;  // exact constant of Above / Below
  int other = 0;  // second field of the cross-field checks
  MessageId message;
};

// Small constructors so a plan reads like the table of checks it implements.
constexpr CheckStep Read(Field f, MessageId msg) { return {CheckKind::Read, FieldNumber(f), 0, 0, msg}; }
constexpr CheckStep Above(Field f, ext l, MessageId msg) { return {CheckKind::Above, FieldNumber(f), l, 0, msg}; }
constexpr CheckStep Below(Field f, ext l, MessageId msg) { return {CheckKind::Below, FieldNumber(f), l, 0, msg}; }
constexpr CheckStep Negative(Field f, MessageId msg) { return {CheckKind::Below, FieldNumber(f), 0, 0, msg}; }
constexpr CheckStep Positive(Field f, MessageId msg) { return {CheckKind::Above, FieldNumber(f), 0, 0, msg}; }
constexpr CheckStep Zero(Field f, MessageId msg) { return {CheckKind::EqualsZero, FieldNumber(f), 0, 0, msg}; }
constexpr CheckStep LessThanField(Field f, Field o, MessageId msg) {
  return {CheckKind::FieldLess, FieldNumber(f), 0, FieldNumber(o), msg};
}
constexpr CheckStep GreaterThanField(Field f, Field o, MessageId msg) {
  return {CheckKind::FieldGreater, FieldNumber(f), 0, FieldNumber(o), msg};
}
constexpr CheckStep EqualToField(Field f, Field o, MessageId msg) {
  return {CheckKind::FieldEqual, FieldNumber(f), 0, FieldNumber(o), msg};
}

using CheckPlan = std::vector<CheckStep>;

// The values of the fields read, or the id of the first failed check
// (GEN.CHECKFAIL for a number beyond float). `fieldText` is called once per Read step, in plan order, and never after
// the first failure.
Outcome<FieldValues> RunInputChecks(const CheckPlan& plan, const FieldReader& fieldText,
                                    std::string_view decimalSeparator);

}  // namespace velmora
