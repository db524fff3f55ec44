// The unrounded solution of a calculation: both nominal voltages and every
// result exactly as the formulas produce and store them, before rounding to
// the shown decimals. Whatever builds on a calculation (the design check, the
// simulator, the physical model, the synthesis) starts from this one export
// of each circuit, so no formula is written twice.
#pragma once

#include "calc/one_cascade.h"
#include "calc/outcome.h"
#include "calc/shunt.h"
#include "calc/tube.h"
#include "calc/two_cascade.h"

namespace velmora {

template <class Result>
struct Solved {
  float Uin = 0;   // Uвх.ном, V: given, or computed and stored
  float Uout = 0;  // Uн.ном, V: given, or computed and stored
  Result exact{};  // every result before rounding for display
};

using SolvedOneCascade = Solved<TOneCascadeResult>;
using SolvedTwoCascade = Solved<TTwoCascadeResult>;
using SolvedTube = Solved<TTubeResult>;

// The same checks and failures as the Calculate… pair, which round this
// solution for display.
Outcome<SolvedOneCascade> SolveCircuit(const TOneCascadeInput& in, Given given);
Outcome<SolvedTwoCascade> SolveCircuit(const TTwoCascadeInput& in, Given given);
Outcome<SolvedTube> SolveCircuit(const TTubeInput& in, Given given);

// The solution of a computation in a direction: the result record's U is the
// voltage that was not given.
template <class Input, class Result>
Outcome<Solved<Result>> SolvedFrom(const Input& in, Given given, const Outcome<Result>& computed) {
  if (!computed.ok()) return Outcome<Solved<Result>>::Fail(computed.failure);
  const Result& r = *computed.result;
  const bool loadGiven = given == Given::LoadVoltage;
  return Outcome<Solved<Result>>::Ok({loadGiven ? r.U : in.Unom, loadGiven ? in.Unom : r.U, r});
}

}  // namespace velmora
