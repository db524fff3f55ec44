// The unrounded solution of a calculation: the nominal voltages and ballast
// resistances exactly as the formulas produce them, before rounding to the
// shown decimals. Whatever builds on a calculation (the physical model, the
// synthesis) starts from these, so no formula is written twice.
#pragma once

#include "calc/one_cascade.h"
#include "calc/outcome.h"
#include "calc/shunt.h"
#include "calc/tube.h"
#include "calc/two_cascade.h"

namespace velmora {

struct SolvedOneCascade {
  double Uin = 0;     // Uвх.ном, V
  double Uout = 0;    // Uн.ном, the Zener voltage, V
  double Rg = 0;      // Ω
  double EffNom = 0;  // %
};

struct SolvedTwoCascade {
  double Uin = 0, Uz1 = 0, Uout = 0;  // Uвх.ном, Uст1.опт, Uн.ном, V
  double Rg1 = 0, Rg2 = 0;            // Ω
  double EffNom = 0;                  // %
};

struct SolvedTube {
  double Uin = 0, Uout = 0;  // V
  double Rg = 0;             // Ω
  double rd = 0;             // Ω, the slope of the burning line
  double EffNom = 0;         // %
};

// The same checks and failures as the Calculate… pair; on success the values
// before rounding.
Outcome<SolvedOneCascade> SolveOneCascade(const TOneCascadeInput& in, Given given);
Outcome<SolvedTwoCascade> SolveTwoCascade(const TTwoCascadeInput& in, Given given);
Outcome<SolvedTube> SolveTube(const TTubeInput& in, Given given);

}  // namespace velmora
