// Stabilizer on a gas-discharge regulator tube VL1 with a ballast resistor:
// records, the two pure computations and their check plans. No window code.
#pragma once

#include "calc/circuit.h"
#include "calc/outcome.h"

namespace velmora {

struct TTubeInput {
  float Unom;              // Uн.ном (load voltage given) or Uвх.ном (input voltage given), V
  float IlMin, IlMax;      // Iн.мин, Iн.макс, mA
  float dropPct, risePct;  // permitted fall and rise of the input voltage, %
  float IzMin, IzMax;      // Iст.мин, Iст.макс of the tube, mA
  float dU;                // ΔUн over the tube's current range, V
  float Uign;              // Uвх.разр, the ignition voltage, V
};

struct TTubeResult {
  float U;       // Uвх.ном (load voltage given) or Uн.ном (input voltage given), V, 1 decimal
  float Rg;      // Ω, 0 decimals
  float PRgMax;  // W, 2 decimals
  float rd;      // Ω, 0 decimals
  float IinMax;  // mA, 1 decimal
  float PsMax;   // W, 2 decimals
  float EffMin, EffNom;  // %, 1 decimal
  float Kst;     // 0 decimals
};

Outcome<TTubeResult> CalculateTubeUout(const TTubeInput& in);
Outcome<TTubeResult> CalculateTubeUin(const TTubeInput& in);
// The results before rounding: SolveCircuit (calc/solved.h).

using TubeDescriptorT = CircuitDescriptor<TTubeInput, TTubeResult>;
const TubeDescriptorT& TubeDescriptor();

}  // namespace velmora
