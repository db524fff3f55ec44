// Check-plan fragments that the one- and two-cascade Zener calculations share
// (same fields, limits and messages).
#pragma once

#include "numbers/input_checks.h"

namespace velmora::zener_checks {

// Load currents, fall and rise of the input voltage (Edit2 to Edit5).
inline void LoadAndDeviation(CheckPlan& p) {
  p.insert(p.end(), {
      Read(2, "ILMIN.NONNUM"), Above(2, 10000, "ILMIN.BIG10A"), Negative(2, "ILMIN.NEG"),
      Read(3, "ILMAX.NONNUM"), Above(3, 15000, "ILMAX.BIG15A"), Negative(3, "ILMAX.NEG"), Zero(3, "ILMAX.ZERO"),
      LessThanField(3, 2, "ILMAX.LESS_ILMIN"),
      Read(4, "DROP.NONNUM"), Above(4, 100, "DROP.BIG100PCT"), Negative(4, "DROP.NEG"),
      Read(5, "RISE.NONNUM"), Above(5, 100, "RISE.BIG100PCT"), Negative(5, "RISE.NEG"),
  });
}

// Stabilizing currents of VD1 (Edit6, Edit7).
inline void Vd1Currents(CheckPlan& p) {
  p.insert(p.end(), {
      Read(6, "IZ1MIN.NONNUM"), Above(6, 10000, "IZ1MIN.BIG10A"), Negative(6, "IZ1MIN.NEG"), Zero(6, "IZ1MIN.ZERO"),
      Read(7, "IZ1MAX.NONNUM"), Above(7, 15000, "IZ1MAX.BIG15A"), Negative(7, "IZ1MAX.NEG"), Zero(7, "IZ1MAX.ZERO"),
      LessThanField(7, 6, "IZ1MAX.LESS_IZ1MIN"),
  });
}

// Temperatures of VD1: minimum Edit13, nominal Edit22, maximum Edit14.
inline void Vd1Temperatures(CheckPlan& p) {
  p.insert(p.end(), {
      Read(13, "T1MIN.NONNUM"), Below(13, -120, "T1MIN.SMALLM120C"), Above(13, 80, "T1MIN.BIG80C"),
      Read(22, "T1NOM.NONNUM"), Above(22, 100, "T1NOM.BIG100C"), Below(22, -30, "T1NOM.SMALLM30C"),
      Read(14, "T1MAX.NONNUM"), Above(14, 200, "T1MAX.BIG200C"), Negative(14, "T1MAX.NEG"),
      LessThanField(14, 13, "T1MAX.LESS_T1MIN"), EqualToField(14, 13, "T1MAX.EQUAL_T1MIN"),
      LessThanField(22, 13, "T1NOM.LESS_T1MIN"), GreaterThanField(22, 14, "T1MAX.LESS_T1NOM"),
  });
}

// Temperature coefficients of VD1: minimum Edit19, maximum Edit17.
inline void Vd1Coefficients(CheckPlan& p) {
  p.insert(p.end(), {
      Read(19, "TC1MIN.NONNUM"), Below(19, -5, "TC1MIN.SMALLM5PCTC"), Positive(19, "TC1MIN.POS"),
      Read(17, "TC1MAX.NONNUM"), Above(17, 5, "TC1MAX.BIG5PCTC"), Negative(17, "TC1MAX.NEG"),
  });
}

// Differential resistance of VD1 (Edit10).
inline void Vd1Resistance(CheckPlan& p) {
  p.insert(p.end(), {
      Read(10, "RD1.NONNUM"), Above(10, 10000, "RD1.BIG10KOHM"), Negative(10, "RD1.NEG"), Zero(10, "RD1.ZERO"),
  });
}

}  // namespace velmora::zener_checks
