// The checks of the fields that the one- and two-cascade Zener calculations
// share (same limits and messages), one list per field.
#pragma once

#include "calc/circuit.h"
#include "calc/shared_hints.h"
#include "numbers/messages.h"

namespace velmora::zener_checks {

using namespace check;
using Steps = std::vector<CheckStep>;

inline const Steps kLoadMin = {Read(msg::ILMIN_NONNUM), Above(10000, msg::ILMIN_BIG10A), Negative(msg::ILMIN_NEG)};
inline const Steps kLoadMax = {Read(msg::ILMAX_NONNUM), Above(15000, msg::ILMAX_BIG15A), Negative(msg::ILMAX_NEG),
                               Zero(msg::ILMAX_ZERO), LessThan(Field::IlMin, msg::ILMAX_LESS_ILMIN)};
inline const Steps kDrop = {Read(msg::DROP_NONNUM), Above(100, msg::DROP_BIG100PCT), Negative(msg::DROP_NEG)};
inline const Steps kRise = {Read(msg::RISE_NONNUM), Above(100, msg::RISE_BIG100PCT), Negative(msg::RISE_NEG)};

inline const Steps kIz1Min = {Read(msg::IZ1MIN_NONNUM), Above(10000, msg::IZ1MIN_BIG10A), Negative(msg::IZ1MIN_NEG),
                              Zero(msg::IZ1MIN_ZERO)};
inline const Steps kIz1Max = {Read(msg::IZ1MAX_NONNUM), Above(15000, msg::IZ1MAX_BIG15A), Negative(msg::IZ1MAX_NEG),
                              Zero(msg::IZ1MAX_ZERO), LessThan(Field::Iz1Min, msg::IZ1MAX_LESS_IZ1MIN)};

// VD1's temperatures: minimum, nominal, maximum; the nominal one is checked
// against both ends once the maximum is known.
inline const Steps kT1Min = {Read(msg::T1MIN_NONNUM), Below(-120, msg::T1MIN_SMALLM120C), Above(80, msg::T1MIN_BIG80C)};
inline const Steps kT1Nom = {Read(msg::T1NOM_NONNUM), Above(100, msg::T1NOM_BIG100C), Below(-30, msg::T1NOM_SMALLM30C)};
inline const Steps kT1Max = {Read(msg::T1MAX_NONNUM),
                             Above(200, msg::T1MAX_BIG200C),
                             Negative(msg::T1MAX_NEG),
                             LessThan(Field::T1Min, msg::T1MAX_LESS_T1MIN),
                             EqualTo(Field::T1Min, msg::T1MAX_EQUAL_T1MIN),
                             Then(LessThan(Field::T1Min, msg::T1NOM_LESS_T1MIN), Field::T1Nom),
                             Then(GreaterThan(Field::T1Max, msg::T1MAX_LESS_T1NOM), Field::T1Nom)};

inline const Steps kTc1Min = {Read(msg::TC1MIN_NONNUM), Below(-5, msg::TC1MIN_SMALLM5PCTC), Positive(msg::TC1MIN_POS)};
inline const Steps kTc1Max = {Read(msg::TC1MAX_NONNUM), Above(5, msg::TC1MAX_BIG5PCTC), Negative(msg::TC1MAX_NEG)};

inline const Steps kRd1 = {Read(msg::RD1_NONNUM), Above(10000, msg::RD1_BIG10KOHM), Negative(msg::RD1_NEG), Zero(msg::RD1_ZERO)};

// The first rows of both Zener circuits: Uн.ном (each circuit has its own
// upper limit), the load current and the supply's fall and rise.
template <class Input>
std::vector<FieldRow<Input>> LoadAndSupplyRows(CheckStep loadVoltageLimit) {
  return {
      {Field::Unom, &Input::Unom, "Uн.ном", "В", hint::kUout,
       {Read(msg::UOUT_NONNUM), loadVoltageLimit, Negative(msg::UOUT_NEG), Zero(msg::UOUT_ZERO),
        Below(0.5, msg::UOUT_LOW05V)}},
      {Field::IlMin, &Input::IlMin, "Iн.мин", "мА", hint::kIlMin, kLoadMin},
      {Field::IlMax, &Input::IlMax, "Iн.макс", "мА", hint::kIlMax, kLoadMax},
      {Field::Drop, &Input::dropPct, "δпон", "%", hint::kDrop, kDrop},
      {Field::Rise, &Input::risePct, "δпов", "%", hint::kRise, kRise},
  };
}

}  // namespace velmora::zener_checks
