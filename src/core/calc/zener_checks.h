// The checks of the fields that the one- and two-cascade Zener calculations
// share (same limits and messages), one list per field.
#pragma once

#include "calc/circuit.h"

namespace velmora::zener_checks {

using namespace check;
using Steps = std::vector<CheckStep>;

inline const Steps kLoadMin = {Read("ILMIN.NONNUM"), Above(10000, "ILMIN.BIG10A"), Negative("ILMIN.NEG")};
inline const Steps kLoadMax = {Read("ILMAX.NONNUM"), Above(15000, "ILMAX.BIG15A"), Negative("ILMAX.NEG"),
                               Zero("ILMAX.ZERO"), LessThan(Field::IlMin, "ILMAX.LESS_ILMIN")};
inline const Steps kDrop = {Read("DROP.NONNUM"), Above(100, "DROP.BIG100PCT"), Negative("DROP.NEG")};
inline const Steps kRise = {Read("RISE.NONNUM"), Above(100, "RISE.BIG100PCT"), Negative("RISE.NEG")};

inline const Steps kIz1Min = {Read("IZ1MIN.NONNUM"), Above(10000, "IZ1MIN.BIG10A"), Negative("IZ1MIN.NEG"),
                              Zero("IZ1MIN.ZERO")};
inline const Steps kIz1Max = {Read("IZ1MAX.NONNUM"), Above(15000, "IZ1MAX.BIG15A"), Negative("IZ1MAX.NEG"),
                              Zero("IZ1MAX.ZERO"), LessThan(Field::Iz1Min, "IZ1MAX.LESS_IZ1MIN")};

// VD1's temperatures: minimum, nominal, maximum; the nominal one is checked
// against both ends once the maximum is known.
inline const Steps kT1Min = {Read("T1MIN.NONNUM"), Below(-120, "T1MIN.SMALLM120C"), Above(80, "T1MIN.BIG80C")};
inline const Steps kT1Nom = {Read("T1NOM.NONNUM"), Above(100, "T1NOM.BIG100C"), Below(-30, "T1NOM.SMALLM30C")};
inline const Steps kT1Max = {Read("T1MAX.NONNUM"),
                             Above(200, "T1MAX.BIG200C"),
                             Negative("T1MAX.NEG"),
                             LessThan(Field::T1Min, "T1MAX.LESS_T1MIN"),
                             EqualTo(Field::T1Min, "T1MAX.EQUAL_T1MIN"),
                             Then(LessThan(Field::T1Min, "T1NOM.LESS_T1MIN"), Field::T1Nom),
                             Then(GreaterThan(Field::T1Max, "T1MAX.LESS_T1NOM"), Field::T1Nom)};

inline const Steps kTc1Min = {Read("TC1MIN.NONNUM"), Below(-5, "TC1MIN.SMALLM5PCTC"), Positive("TC1MIN.POS")};
inline const Steps kTc1Max = {Read("TC1MAX.NONNUM"), Above(5, "TC1MAX.BIG5PCTC"), Negative("TC1MAX.NEG")};

inline const Steps kRd1 = {Read("RD1.NONNUM"), Above(10000, "RD1.BIG10KOHM"), Negative("RD1.NEG"), Zero("RD1.ZERO")};

}  // namespace velmora::zener_checks
