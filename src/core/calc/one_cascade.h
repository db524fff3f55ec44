// One-cascade Zener stabilizer (ballast resistor Rг and Zener diode VD1):
// the input and result records, the two pure computations and their check
// plans. No window code.
#pragma once

#include "calc/circuit.h"
#include "calc/outcome.h"

namespace velmora {

struct TOneCascadeInput {
  float Unom;      // Uн.ном (load voltage given) or Uвх.ном (input voltage given), V
  float IlMin;     // Iн.мин, mA
  float IlMax;     // Iн.макс, mA
  float dropPct;   // permitted fall of the input voltage, %
  float risePct;   // permitted rise of the input voltage, %
  float IzMin;     // Iст.мин, mA
  float IzMax;     // Iст.макс, mA
  float Tmin;      // °C
  float Tnom;      // °C
  float Tmax;      // °C
  float tcMin;     // aст.мин, %/°C
  float tcMax;     // aст.макс, %/°C
  float rd;        // rд, Ω
};

struct TOneCascadeResult {
  float U;        // Uвх.ном (load voltage given) or Uн.ном (input voltage given), V, 1 decimal
  float Rg;       // Ω, 0 decimals
  float PRgMax;   // W, 2 decimals
  float UlMin;    // V, 2 decimals
  float UlMax;    // V, 2 decimals
  float IinMax;   // mA, 1 decimal
  float PsMax;    // W, 2 decimals
  float EffMin;   // %, 1 decimal
  float EffNom;   // %, 1 decimal
  float Kst;      // 0 decimals
};

Outcome<TOneCascadeResult> CalculateOneCascadeUout(const TOneCascadeInput& in);
Outcome<TOneCascadeResult> CalculateOneCascadeUin(const TOneCascadeInput& in);
// The results before rounding: SolveCircuit (calc/solved.h).

using OneCascadeDescriptorT = CircuitDescriptor<TOneCascadeInput, TOneCascadeResult>;
const OneCascadeDescriptorT& OneCascadeDescriptor();

}  // namespace velmora
