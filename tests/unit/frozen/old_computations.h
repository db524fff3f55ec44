// The six computations before their regrouping (see old_computations.cpp).
#pragma once

#include "calc/one_cascade.h"
#include "calc/tube.h"
#include "calc/two_cascade.h"

namespace velmora::old {

// The nested namespace lets these share their names with the functions in velmora, so a call must
// be qualified to reach them. Both directions of a circuit have the same signature, so swapping
// them still compiles.
CalcOutcome<TOneCascadeResult> CalculateOneCascadeUout(const TOneCascadeInput& in);
CalcOutcome<TOneCascadeResult> CalculateOneCascadeUin(const TOneCascadeInput& in);
CalcOutcome<TTwoCascadeResult> CalculateTwoCascadeUout(const TTwoCascadeInput& in);
CalcOutcome<TTwoCascadeResult> CalculateTwoCascadeUin(const TTwoCascadeInput& in);
CalcOutcome<TTubeResult> CalculateTubeUout(const TTubeInput& in);
CalcOutcome<TTubeResult> CalculateTubeUin(const TTubeInput& in);

}  // namespace velmora::old
