// Two-cascade Zener stabilizer (Rг1 and VD1, then Rг2 and VD2): records, the
// two pure computations and their check plans. No window code.
#pragma once

#include "calc/circuit.h"
#include "calc/outcome.h"

namespace velmora {

struct TTwoCascadeInput {
  float Unom;     // Uн.ном (load voltage given) or Uвх.ном (input voltage given), V
  float IlMin, IlMax;        // Iн.мин, Iн.макс, mA
  float dropPct, risePct;    // permitted fall and rise of the input voltage, %
  float Iz1Min, Iz1Max;      // Iст1.мин, Iст1.макс, mA
  float Iz2Min, Iz2Max;      // Iст2.мин, Iст2.макс, mA
  float T1min, T1nom, T1max; // °C
  float T2min, T2nom, T2max; // °C
  float tc1Min, tc1Max;      // aст1.мин, aст1.макс, %/°C
  float tc2Min, tc2Max;      // aст2.мин, aст2.макс, %/°C
  float rd1, rd2;            // Ω
};

struct TTwoCascadeResult {
  float U;        // Uвх.ном (load voltage given) or Uн.ном (input voltage given), V, 1 decimal
  float Uz1Opt;   // Uст1.опт, V, 1 decimal
  float Rg1, Rg2; // Ω, 0 decimals
  float PRg1Max, PRg2Max;  // W, 2 decimals
  float UlMin, UlMax;      // V, 2 decimals
  float IinMax;   // mA, 1 decimal
  float PsMax;    // W, 2 decimals
  float EffMin, EffNom;  // %, 1 decimal
  float Kst;      // 0 decimals
};

Outcome<TTwoCascadeResult> CalculateTwoCascadeUout(const TTwoCascadeInput& in);
Outcome<TTwoCascadeResult> CalculateTwoCascadeUin(const TTwoCascadeInput& in);
// The results before rounding: SolveCircuit (calc/solved.h).

using TwoCascadeDescriptorT = CircuitDescriptor<TTwoCascadeInput, TTwoCascadeResult>;
const TwoCascadeDescriptorT& TwoCascadeDescriptor();

}  // namespace velmora
