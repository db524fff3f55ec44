// Two-cascade Zener stabilizer: check plans and the two computations. Every
// quantity a formula defines is stored (rounded to float) and enters later
// formulas with its stored value; sums and products go in written order.
#include "calc/two_cascade.h"

#include "calc/zener_checks.h"

namespace velmora {
namespace {

using TwoOutcome = CalcOutcome<TTwoCascadeResult>;

constexpr ext kSeventyPercent = static_cast<ext>(0.7);

CheckPlan MakePlan(std::initializer_list<CheckStep> firstField) {
  CheckPlan p(firstField);
  zener_checks::LoadAndDeviation(p);
  zener_checks::Vd1Currents(p);
  p.insert(p.end(), {
      Read(8, "IZ2MIN.NONNUM"), Above(8, 10000, "IZ2MIN.BIG10A"), Negative(8, "IZ2MIN.NEG"), Zero(8, "IZ2MIN.ZERO"),
      Read(9, "IZ2MAX.NONNUM"), Above(9, 15000, "IZ2MAX.BIG15A"), Negative(9, "IZ2MAX.NEG"), Zero(9, "IZ2MAX.ZERO"),
      LessThanField(9, 8, "IZ2MAX.LESS_IZ2MIN"),
  });
  zener_checks::Vd1Temperatures(p);
  p.insert(p.end(), {
      Read(15, "T2MIN.NONNUM"), Below(15, -120, "T2MIN.SMALLM120C"), Above(15, 80, "T2MIN.BIG80C"),
      Read(21, "T2NOM.NONNUM"), Above(21, 100, "T2NOM.BIG100C"), Below(21, -30, "T2NOM.SMALLM30C"),
      Read(16, "T2MAX.NONNUM"), Above(16, 200, "T2MAX.BIG200C"), Negative(16, "T2MAX.NEG"),
      LessThanField(16, 15, "T2MAX.LESS_T2MIN"), EqualToField(16, 15, "T2MAX.EQUAL_T2MIN"),
      LessThanField(21, 15, "T2NOM.LESS_T2MIN"), GreaterThanField(21, 16, "T2MAX.LESS_T2NOM"),
  });
  zener_checks::Vd1Coefficients(p);
  p.insert(p.end(), {
      Read(20, "TC2MIN.NONNUM"), Below(20, -5, "TC2MIN.SMALLM5PCTC"), Positive(20, "TC2MIN.POS"),
      Read(18, "TC2MAX.NONNUM"), Above(18, 5, "TC2MAX.BIG5PCTC"), Negative(18, "TC2MAX.NEG"),
  });
  zener_checks::Vd1Resistance(p);
  p.insert(p.end(), {
      Read(11, "RD2.NONNUM"), Above(11, 10000, "RD2.BIG10KOHM"), Negative(11, "RD2.NEG"), Zero(11, "RD2.ZERO"),
  });
  return p;
}

// The differences between the two directions after Uвх.ном, Uст1.опт and
// Uн.ном are known.
struct Direction {
  bool k1ExactlyOneFails;    // Кстаб1.ном = 1: passes when Uн.ном is given, fails when Uвх.ном is
  bool minSumEqualityFails;  // Iвх.макс equal to the minimum sum: fails when Uн.ном is given
};

// Items 4.8 to 4.25 and the rounding, common to both directions.
TwoOutcome Finish(const TTwoCascadeInput& in, ext dDrop, ext dRise, ext Uin, ext Uz1, ext Uout, ext computedU,
               Direction dir) {
  const ext IlMin = in.IlMin, IlMax = in.IlMax, Iz1Min = in.Iz1Min, Iz1Max = in.Iz1Max, Iz2Min = in.Iz2Min,
            Iz2Max = in.Iz2Max, rd1 = in.rd1, rd2 = in.rd2;

  const ext UinMax = Store((1 + dRise) * Uin);
  const ext Rg1 = Store(Div((dRise + dDrop) * Uin * 1000, (Iz1Max + Iz2Max + IlMin) - (Iz1Min + Iz2Min + IlMax)));
  const ext K1 = Store(Div(Rg1 * Uz1, rd1 * Uin));
  if (dir.k1ExactlyOneFails ? K1 <= 1 : K1 < 1) return TwoOutcome::Fail("TWO.K1_BELOW_1");

  const ext Rg2Sum = Store(Div((dRise + dDrop) * Uz1 * 1000, (Iz2Max + IlMin) - (Iz2Min + IlMax)));
  if (Rg2Sum * kSeventyPercent < rd1) return TwoOutcome::Fail("TWO.RD1_TOO_BIG");
  const ext Rg2 = Store(Rg2Sum - rd1);
  const ext K2 = Store(Div(Rg2 * Uout, rd2 * Uz1));
  if (K2 <= 1) return TwoOutcome::Fail("TWO.K2_BELOW_1");
  const ext K = Store(K1 * K2);

  const ext dT1drop = TemperatureShare(in.tc1Min, ext(in.T1nom) - ext(in.T1min));
  const ext dT1rise = TemperatureShare(in.tc1Max, ext(in.T1max) - ext(in.T1nom));
  const ext dT2drop = TemperatureShare(in.tc2Min, ext(in.T2nom) - ext(in.T2min));
  const ext dT2rise = TemperatureShare(in.tc2Max, ext(in.T2max) - ext(in.T2nom));

  const ext UlMin = Store(Uout - Div(dDrop * Uin, K) - dT2drop * Uout - Div(dT1drop * Uz1, K2));
  const ext UlMax = Store(Div(dRise * Uin, K) + Uout + dT2rise * Uout + Div(dT1rise * Uz1, K2));
  if (UlMin < 0) return TwoOutcome::Fail("GEN.ULMIN_POS");

  const ext b2 = (Div(dRise, K1) + 1) * Uz1 - UlMin;
  const ext PRg2 = Store(Div(b2 * b2, Rg2));
  const ext b1 = (1 + dRise) * Uin - Uz1;
  const ext PRg1 = Store(Div(b1 * b1, Rg1));
  const ext IinMax = Store(Div((UinMax - UlMin) * 1000, Rg1 + Rg2));

  const ext minSum = IlMax + Iz1Min + Iz2Min;
  if (dir.minSumEqualityFails ? minSum >= IinMax : minSum > IinMax) return TwoOutcome::Fail("TWO.IIN_NOT_ABOVE_MINSUM");
  if (IlMax + Iz1Max + Iz2Max <= IinMax) return TwoOutcome::Fail("TWO.IIN_NOT_BELOW_MAXSUM");

  const ext Ps = Store(PRg1 + PRg2 + Iz1Max * Uz1 * kThousandth + Iz2Max * UlMax * kThousandth +
                       IlMax * UlMax * kThousandth);
  const ext EffMin = Store(Div(UlMin * IlMax, Div(UinMax - UlMin, Rg1 + Rg2) * UinMax) * kTenth);
  const ext EffNom = Store(Div(Uout * IlMax, Div(Uin - Uout, Rg1 + Rg2) * Uin) * kTenth);

  TTwoCascadeResult r{};
  r.Rg1 = RoundToDecimals(float(Rg1), 0);
  r.Rg2 = RoundToDecimals(float(Rg2), 0);
  r.Kst = RoundToDecimals(float(K), 0);
  r.U = RoundToDecimals(float(computedU), 1);
  r.IinMax = RoundToDecimals(float(IinMax), 1);
  r.EffMin = RoundToDecimals(float(EffMin), 1);
  r.EffNom = RoundToDecimals(float(EffNom), 1);
  r.Uz1Opt = RoundToDecimals(float(Uz1), 1);
  r.PRg1Max = RoundToDecimals(float(PRg1), 2);
  r.PRg2Max = RoundToDecimals(float(PRg2), 2);
  r.UlMin = RoundToDecimals(float(UlMin), 2);
  r.UlMax = RoundToDecimals(float(UlMax), 2);
  r.PsMax = RoundToDecimals(float(Ps), 2);
  return TwoOutcome::Ok(r);
}

}  // namespace

const CheckPlan& TwoCascadeUoutChecks() {
  static const CheckPlan plan = MakePlan({
      Read(1, "UOUT.NONNUM"), Above(1, 2000, "UOUT.BIG2000V"), Negative(1, "UOUT.NEG"), Zero(1, "UOUT.ZERO"),
      Below(1, 0.5L, "UOUT.LOW05V"),
  });
  return plan;
}

const CheckPlan& TwoCascadeUinChecks() {
  static const CheckPlan plan = MakePlan({
      Read(1, "UIN.NONNUM"), Above(1, 2000, "UIN.BIG2000V"), Negative(1, "UIN.NEG"), Zero(1, "UIN.ZERO.b"),
      Below(1, 0.5L, "UIN.LOW05V.b"),
  });
  return plan;
}

TTwoCascadeInput TwoCascadeInputFrom(const FieldValues& v) {
  return {v[1],  v[2],  v[3],  v[4],  v[5],  v[6],  v[7],  v[8],  v[9],  v[13], v[22],
          v[14], v[15], v[21], v[16], v[19], v[17], v[20], v[18], v[10], v[11]};
}

CalcOutcome<TTwoCascadeResult> CalculateTwoCascadeUout(const TTwoCascadeInput& in) {
  return Guarded<TTwoCascadeResult>([&]() -> TwoOutcome {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, Iz1Min = in.Iz1Min, Iz1Max = in.Iz1Max, Iz2Min = in.Iz2Min,
              Iz2Max = in.Iz2Max, Uout = in.Unom;
    const ext dDrop = Store(kHundredth * in.dropPct);
    const ext dRise = Store(kHundredth * in.risePct);

    const ext D0 = Store((1 - dDrop) * (Iz1Max + Iz2Max + IlMin) - (1 + dRise) * (Iz1Min + Iz2Min + IlMax));
    if (D0 < 0) return TwoOutcome::Fail("TWO.IZ1_TOO_BIG");
    const ext D2 = Store((1 - dDrop) * (Iz2Max + IlMin) - (1 + dRise) * (Iz2Min + IlMax));
    const ext Uz1 = Store(Div((Iz2Max + IlMin - Iz2Min - IlMax) * Uout, D2));
    if (Uz1 < Uout) return TwoOutcome::Fail("TWO.UL_NOT_BELOW_UZ1");
    const ext D1 = Store((1 - dDrop) * (Iz1Max + IlMin + Iz2Max) - (1 + dRise) * (Iz1Min + IlMax + Iz2Min));
    const ext Uin = Store(Div((Iz1Max + IlMin + Iz2Max - Iz1Min - IlMax - Iz2Min) * Uz1, D1));
    if (Uin < Uout) return TwoOutcome::Fail("TWO.UL_NOT_BELOW_UIN");
    if (Uin < Uz1) return TwoOutcome::Fail("TWO.UIN_NOT_ABOVE_UZ1");

    return Finish(in, dDrop, dRise, Uin, Uz1, Uout, Uin, {false, true});
  });
}

CalcOutcome<TTwoCascadeResult> CalculateTwoCascadeUin(const TTwoCascadeInput& in) {
  return Guarded<TTwoCascadeResult>([&]() -> TwoOutcome {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, Iz1Min = in.Iz1Min, Iz1Max = in.Iz1Max, Iz2Min = in.Iz2Min,
              Iz2Max = in.Iz2Max, Uin = in.Unom;
    const ext dDrop = Store(kHundredth * in.dropPct);
    const ext dRise = Store(kHundredth * in.risePct);

    const ext D0 = Store((1 - dDrop) * (Iz1Max + Iz2Max + IlMin) - (1 + dRise) * (Iz1Min + Iz2Min + IlMax));
    if (D0 < 0) return TwoOutcome::Fail("TWO.IZ1_TOO_BIG");
    const ext D1 = Store((1 - dDrop) * (Iz1Max + IlMin + Iz2Max) - (1 + dRise) * (Iz1Min + IlMax + Iz2Min));
    // The quotients in the divisors are not stored.
    const ext Uz1 = Store(Div(Uin, Div(Iz1Max + IlMin + Iz2Max - Iz1Min - IlMax - Iz2Min, D1)));
    const ext D2 = Store((1 - dDrop) * (Iz2Max + IlMin) - (1 + dRise) * (Iz2Min + IlMax));
    const ext Uout = Store(Div(Uz1, Div(Iz2Max + IlMin - Iz2Min - IlMax, D2)));
    if (Uz1 < Uout) return TwoOutcome::Fail("TWO.UL_NOT_BELOW_UZ1");
    if (Uin < Uout) return TwoOutcome::Fail("TWO.UL_NOT_BELOW_UIN");
    if (Uin < Uz1) return TwoOutcome::Fail("TWO.UIN_NOT_ABOVE_UZ1");
    if (Uz1 < 0) return TwoOutcome::Fail("TWO.UZ1_NEG");

    return Finish(in, dDrop, dRise, Uin, Uz1, Uout, Uout, {true, false});
  });
}

}  // namespace velmora
