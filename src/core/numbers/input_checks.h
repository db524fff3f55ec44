// The check phase of a calculation: fields are read one at a time in a fixed
// order and each check runs as soon as its fields are known; the first
// failure names its message and nothing after it is read.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/numbers.h"
#include "numbers/outcome.h"

namespace velmora {

// Field numbers are those of the input fields, Edit1 .. Edit22.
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

struct CheckStep {
  CheckKind kind;
  int field;
  ext limit = 0;  // exact constant of Above / Below
  int other = 0;  // second field of the cross-field checks
  MessageId message;
};

// Small constructors so a plan reads like the table of checks it implements.
constexpr CheckStep Read(int f, MessageId msg) { return {CheckKind::Read, f, 0, 0, msg}; }
constexpr CheckStep Above(int f, ext l, MessageId msg) { return {CheckKind::Above, f, l, 0, msg}; }
constexpr CheckStep Below(int f, ext l, MessageId msg) { return {CheckKind::Below, f, l, 0, msg}; }
constexpr CheckStep Negative(int f, MessageId msg) { return {CheckKind::Below, f, 0, 0, msg}; }
constexpr CheckStep Positive(int f, MessageId msg) { return {CheckKind::Above, f, 0, 0, msg}; }
constexpr CheckStep Zero(int f, MessageId msg) { return {CheckKind::EqualsZero, f, 0, 0, msg}; }
constexpr CheckStep LessThanField(int f, int o, MessageId msg) { return {CheckKind::FieldLess, f, 0, o, msg}; }
constexpr CheckStep GreaterThanField(int f, int o, MessageId msg) { return {CheckKind::FieldGreater, f, 0, o, msg}; }
constexpr CheckStep EqualToField(int f, int o, MessageId msg) { return {CheckKind::FieldEqual, f, 0, o, msg}; }

using CheckPlan = std::vector<CheckStep>;

// The values of the fields read, or the id of the first failed check
// (GEN.CHECKFAIL for a number beyond float). `fieldText(n)` gives the text of
// Edit<n>; it is called once per Read step, in plan order, and never after
// the first failure.
Outcome<FieldValues> RunInputChecks(const CheckPlan& plan, const std::function<std::string(int)>& fieldText,
                            std::string_view decimalSeparator);

}  // namespace velmora
