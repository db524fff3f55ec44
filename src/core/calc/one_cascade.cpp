// One-cascade Zener stabilizer: check plans and the two computations.
// Formulas are evaluated at extended precision in the order they are written;
// every named quantity is stored (rounded to float) before later use.
#include "calc/one_cascade.h"

#include "calc/zener_checks.h"

namespace velmora {
namespace {

CheckPlan MakePlan(std::initializer_list<CheckStep> firstField) {
  // Rows 6 to 51 are the same in both directions.
  CheckPlan p(firstField);
  zener_checks::LoadAndDeviation(p);
  zener_checks::Vd1Currents(p);
  zener_checks::Vd1Temperatures(p);
  zener_checks::Vd1Coefficients(p);
  zener_checks::Vd1Resistance(p);
  return p;
}

// Everything from Uвх.макс on is the same in both directions; `Uin` and
// `Uout` are the stored nominal voltages, one given and one computed.
CalcOutcome<TOneCascadeResult> FinishOneCascade(const TOneCascadeInput& in, ext dDrop, ext dRise, ext Uin, ext Uout,
                                                ext computedU) {
  const ext IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax, IlMin = in.IlMin;
  const ext dI = (IzMax + IlMin) - (IzMin + IlMax);

  const ext UinMax = Store((1 + dRise) * Uin);
  const ext Rg = Store(Div((dRise + dDrop) * Uin * 1000, dI));
  const ext Kst = Store(Div(Rg * Uout, ext(in.rd) * Uin));
  if (Kst <= 1) return CalcOutcome<TOneCascadeResult>::Fail("ONE.K_BELOW_1");

  const ext dTdrop = TemperatureShare(in.tcMin, ext(in.Tnom) - ext(in.Tmin));
  const ext dTrise = TemperatureShare(in.tcMax, ext(in.Tmax) - ext(in.Tnom));

  const ext UlMin = Store(Uout - Div(dDrop * Uin, Kst) - dTdrop * Uout);
  const ext UlMax = Store(Uout + Div(dRise * Uin, Kst) + dTrise * Uout);
  if (UlMin < 0) return CalcOutcome<TOneCascadeResult>::Fail("GEN.ULMIN_POS");

  const ext bracket = (1 + dRise) * Uin - UlMin;
  const ext PRg = Store(Div(bracket * bracket, Rg));
  const ext IinMax = Store(Div((UinMax - UlMin) * 1000, Rg));
  if (IlMax + IzMin >= IinMax) return CalcOutcome<TOneCascadeResult>::Fail("ONE.IIN_GT_SUM_MIN");
  if (IlMax + IzMax <= IinMax) return CalcOutcome<TOneCascadeResult>::Fail("ONE.IIN_LT_SUM_MAX");

  const ext Ps = Store(IzMax * UlMax * kThousandth + PRg + IlMax * UlMax * kThousandth);
  const ext EffMin = Store(Div(UlMin * IlMax, UinMax * Div(UinMax - UlMin, Rg)) * kTenth);
  const ext EffNom = Store(Div(Uout * IlMax, Uin * Div(Uin - Uout, Rg)) * kTenth);

  TOneCascadeResult r{};
  r.Rg = RoundToDecimals(float(Rg), 0);
  r.Kst = RoundToDecimals(float(Kst), 0);
  r.U = RoundToDecimals(float(computedU), 1);
  r.IinMax = RoundToDecimals(float(IinMax), 1);
  r.EffMin = RoundToDecimals(float(EffMin), 1);
  r.EffNom = RoundToDecimals(float(EffNom), 1);
  r.PRgMax = RoundToDecimals(float(PRg), 2);
  r.UlMin = RoundToDecimals(float(UlMin), 2);
  r.UlMax = RoundToDecimals(float(UlMax), 2);
  r.PsMax = RoundToDecimals(float(Ps), 2);
  return CalcOutcome<TOneCascadeResult>::Ok(r);
}

}  // namespace

const CheckPlan& OneCascadeUoutChecks() {
  static const CheckPlan plan = MakePlan({
      Read(1, "UOUT.NONNUM"), Above(1, 1000, "UOUT.BIG1000V"), Negative(1, "UOUT.NEG"), Zero(1, "UOUT.ZERO"),
      Below(1, 0.5L, "UOUT.LOW05V"),
  });
  return plan;
}

const CheckPlan& OneCascadeUinChecks() {
  static const CheckPlan plan = MakePlan({
      Read(1, "UIN.NONNUM"), Above(1, 1000, "UIN.BIG1000V"), Negative(1, "UIN.NEG"), Zero(1, "UIN.ZERO.a"),
      Below(1, 0.5L, "UIN.LOW05V.a"),
  });
  return plan;
}

TOneCascadeInput OneCascadeInputFrom(const FieldValues& v) {
  return {v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[13], v[22], v[14], v[19], v[17], v[10]};
}

CalcOutcome<TOneCascadeResult> CalculateOneCascadeUout(const TOneCascadeInput& in) {
  return Guarded<TOneCascadeResult>([&]() -> CalcOutcome<TOneCascadeResult> {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax, Uout = in.Unom;
    const ext dDrop = Store(kHundredth * in.dropPct);
    const ext dRise = Store(kHundredth * in.risePct);

    const ext D = Store((1 - dDrop) * (IzMax + IlMin) - (1 + dRise) * (IzMin + IlMax));
    if (D < 0) return CalcOutcome<TOneCascadeResult>::Fail("ONE.BIG_CURRENT");

    // The divisor is D evaluated again at extended precision, not its stored value.
    const ext dI = (IzMax + IlMin) - (IzMin + IlMax);
    const ext Dext = (1 - dDrop) * (IzMax + IlMin) - (1 + dRise) * (IzMin + IlMax);
    const ext Uin = Store(Div(dI * Uout, Dext));
    if (Uin < Uout) return CalcOutcome<TOneCascadeResult>::Fail("ONE.UOUT_LT_UIN");

    return FinishOneCascade(in, dDrop, dRise, Uin, Uout, Uin);
  });
}

CalcOutcome<TOneCascadeResult> CalculateOneCascadeUin(const TOneCascadeInput& in) {
  return Guarded<TOneCascadeResult>([&]() -> CalcOutcome<TOneCascadeResult> {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax, Uin = in.Unom;
    const ext dDrop = Store(kHundredth * in.dropPct);
    const ext dRise = Store(kHundredth * in.risePct);

    const ext D = Store((1 - dDrop) * (IzMax + IlMin) - (1 + dRise) * (IzMin + IlMax));
    if (D < 0) return CalcOutcome<TOneCascadeResult>::Fail("ONE.BIG_CURRENT");
    // A second stored copy of D is the divisor here.
    const ext D2 = Store((1 - dDrop) * (IzMax + IlMin) - (1 + dRise) * (IzMin + IlMax));

    const ext dI = (IzMax + IlMin) - (IzMin + IlMax);
    const ext Uout = Store(Div(Uin, Div(dI, D2)));
    if (Uin < Uout) return CalcOutcome<TOneCascadeResult>::Fail("ONE.UOUT_LT_UIN");

    return FinishOneCascade(in, dDrop, dRise, Uin, Uout, Uout);
  });
}

}  // namespace velmora
