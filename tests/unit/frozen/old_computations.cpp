// The six computations as they stood before they were regrouped around a
// named direction and the circuit descriptors, kept verbatim (only renamed)
// so the comparison test can prove, design by design, that the regrouping
// changed no rounded result and no message.
#include "frozen/old_computations.h"

namespace velmora::old {
namespace {
// --- one_cascade ---



// Everything from Uвх.макс on is the same in both directions; `Uin` and
// `Uout` are the stored nominal voltages, one given and one computed.
CalcOutcome<TOneCascadeResult> FinishOne(const TOneCascadeInput& in, ext dDrop, ext dRise, ext Uin, ext Uout,
                                                ext computedU) {
  // Copied to ext first, so that the sums and products below are carried out in ext and rounded
  // only where Store is called.
  const ext IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax, IlMin = in.IlMin;
  // The current range the resistor works with, in mA. With IzMax 30, IlMin 5, IzMin 3 and IlMax 12
  // it is 35 - 15 = 20.
  const ext dI = (IzMax + IlMin) - (IzMin + IlMax);

  const ext UinMax = Store((1 + dRise) * Uin);
  // The factor 1000 turns volts over milliamperes into ohms: shares of 0.1 each way, Uin 20 and dI
  // 20 give 0.2 * 20 * 1000 / 20 = 200.
  const ext Rg = Store(Div((dRise + dDrop) * Uin * 1000, dI));
  const ext Kst = Store(Div(Rg * Uout, ext(in.rd) * Uin));
  // Tested before rounding, and exactly 1 fails. A value of 1.2 passes, although it is shown as 1.
  if (Kst <= 1) return CalcOutcome<TOneCascadeResult>::Fail("ONE.K_BELOW_1");

  // Each side has its own coefficient and its own distance from the nominal temperature. The share
  // is a fraction, multiplied by Uout below.
  const ext dTdrop = TemperatureShare(in.tcMin, ext(in.Tnom) - ext(in.Tmin));
  const ext dTrise = TemperatureShare(in.tcMax, ext(in.Tmax) - ext(in.Tnom));

  // The supply's swing reaches the load divided by Kst, while the temperature share acts on Uout
  // directly. With Uin 20, a drop of 0.1 and Kst 15, the supply takes 2 / 15 = 0.13 V off.
  const ext UlMin = Store(Uout - Div(dDrop * Uin, Kst) - dTdrop * Uout);
  const ext UlMax = Store(Uout + Div(dRise * Uin, Kst) + dTrise * Uout);
  if (UlMin < 0) return CalcOutcome<TOneCascadeResult>::Fail("GEN.ULMIN_POS");

  // Formed from the unstored product, whereas IinMax below uses the stored UinMax. Using one for
  // both could move the last digit of a rounded result.
  const ext bracket = (1 + dRise) * Uin - UlMin;
  const ext PRg = Store(Div(bracket * bracket, Rg));
  const ext IinMax = Store(Div((UinMax - UlMin) * 1000, Rg));
  // The input current must lie strictly between the two sums, so equality fails at either end.
  // With IlMax 12, IzMin 3 and IzMax 30 it must be above 15 and below 42.
  if (IlMax + IzMin >= IinMax) return CalcOutcome<TOneCascadeResult>::Fail("ONE.IIN_GT_SUM_MIN");
  if (IlMax + IzMax <= IinMax) return CalcOutcome<TOneCascadeResult>::Fail("ONE.IIN_LT_SUM_MAX");

  const ext Ps = Store(IzMax * UlMax * kThousandth + PRg + IlMax * UlMax * kThousandth);
  // Milliamperes and percent together leave a factor of a tenth. For the nominal case, 15 V at 12
  // mA from 20 V through 200 ohms is 180 / (20 * 5 / 200) * 0.1 = 36 percent.
  const ext EffMin = Store(Div(UlMin * IlMax, UinMax * Div(UinMax - UlMin, Rg)) * kTenth);
  const ext EffNom = Store(Div(Uout * IlMax, Uin * Div(Uin - Uout, Rg)) * kTenth);

  // Rounding for display happens only here, after every check has used the unrounded values. Each
  // value is narrowed to float before it is rounded, and that order can decide a tie.
  TOneCascadeResult r{};
  r.Rg = RoundToDecimals(float(Rg), 0);
  r.Kst = RoundToDecimals(float(Kst), 0);
  // The voltage that was not given: Uin for one caller, Uout for the other.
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
// Unom is the load voltage here, and the supply voltage is found from it.
CalcOutcome<TOneCascadeResult> CalculateOneCascadeUout(const TOneCascadeInput& in) {
  return Guarded<TOneCascadeResult>([&]() -> CalcOutcome<TOneCascadeResult> {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax, Uout = in.Unom;
    // Percent to fraction: 10 becomes 0.1.
    const ext dDrop = Store(kHundredth * in.dropPct);
    const ext dRise = Store(kHundredth * in.risePct);

    // The lowest supply must still cover the smallest load at full stabilizer current, and the
    // highest the reverse. With shares of 0.1 and sums of 35 and 15, D = 0.9 * 35 - 1.1 * 15 = 15.
    // A negative D is refused before anything is divided by it.
    const ext D = Store((1 - dDrop) * (IzMax + IlMin) - (1 + dRise) * (IzMin + IlMax));
    if (D < 0) return CalcOutcome<TOneCascadeResult>::Fail("ONE.BIG_CURRENT");

    // The divisor is D evaluated again at extended precision, not its stored value.
    const ext dI = (IzMax + IlMin) - (IzMin + IlMax);
    const ext Dext = (1 - dDrop) * (IzMax + IlMin) - (1 + dRise) * (IzMin + IlMax);
    // Multiplies first and divides once: 20 * 15 / 15 = 20 V for a 15 V load.
    const ext Uin = Store(Div(dI * Uout, Dext));
    if (Uin < Uout) return CalcOutcome<TOneCascadeResult>::Fail("ONE.UOUT_LT_UIN");

    return FinishOne(in, dDrop, dRise, Uin, Uout, Uin);
  });
}

// Unom is the supply voltage here, and the load voltage is found from it. The checks and messages
// before FinishOne match those of the other direction, but the divisions are arranged differently.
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
    // Divides by a quotient: 20 / (20 / 15) = 15. Rewriting it as one multiplication and one
    // division is equal on paper but can round differently.
    const ext Uout = Store(Div(Uin, Div(dI, D2)));
    if (Uin < Uout) return CalcOutcome<TOneCascadeResult>::Fail("ONE.UOUT_LT_UIN");

    return FinishOne(in, dDrop, dRise, Uin, Uout, Uout);
  });
}

namespace {
// --- two_cascade ---


using TwoOutcome = CalcOutcome<TTwoCascadeResult>;

// The literal is a double widened to ext, so it keeps the double's rounding of 0.7. An ext literal
// could change which designs pass at the limit.
constexpr ext kSeventyPercent = static_cast<ext>(0.7);


// The differences between the two directions after Uвх.ном, Uст1.опт and
// Uн.ном are known.
struct Direction {
  bool k1ExactlyOneFails;    // Кстаб1.ном = 1: passes when Uн.ном is given, fails when Uвх.ном is
  bool minSumEqualityFails;  // Iвх.макс equal to the minimum sum: fails when Uн.ном is given
};

// Items 4.8 to 4.25 and the rounding, common to both directions.
TwoOutcome FinishTwo(const TTwoCascadeInput& in, ext dDrop, ext dRise, ext Uin, ext Uz1, ext Uout, ext computedU,
               Direction dir) {
  const ext IlMin = in.IlMin, IlMax = in.IlMax, Iz1Min = in.Iz1Min, Iz1Max = in.Iz1Max, Iz2Min = in.Iz2Min,
            Iz2Max = in.Iz2Max, rd1 = in.rd1, rd2 = in.rd2;

  const ext UinMax = Store((1 + dRise) * Uin);
  // The first resistor carries both stabilizers and the load, so all three currents enter the
  // range. Sums of 80 and 20 with Uin 24 and shares of 0.1 give 4.8 * 1000 / 60 = 80 ohms.
  const ext Rg1 = Store(Div((dRise + dDrop) * Uin * 1000, (Iz1Max + Iz2Max + IlMin) - (Iz1Min + Iz2Min + IlMax)));
  const ext K1 = Store(Div(Rg1 * Uz1, rd1 * Uin));
  if (dir.k1ExactlyOneFails ? K1 <= 1 : K1 < 1) return TwoOutcome::Fail("TWO.K1_BELOW_1");

  const ext Rg2Sum = Store(Div((dRise + dDrop) * Uz1 * 1000, (Iz2Max + IlMin) - (Iz2Min + IlMax)));
  // Rg2Sum counts the first stage's rd1 as part of the second resistor. For a sum of 200, an rd1
  // of up to about 140 passes, which leaves at least some 30 percent for Rg2 itself.
  if (Rg2Sum * kSeventyPercent < rd1) return TwoOutcome::Fail("TWO.RD1_TOO_BIG");
  const ext Rg2 = Store(Rg2Sum - rd1);
  const ext K2 = Store(Div(Rg2 * Uout, rd2 * Uz1));
  if (K2 <= 1) return TwoOutcome::Fail("TWO.K2_BELOW_1");
  const ext K = Store(K1 * K2);

  const ext dT1drop = TemperatureShare(in.tc1Min, ext(in.T1nom) - ext(in.T1min));
  const ext dT1rise = TemperatureShare(in.tc1Max, ext(in.T1max) - ext(in.T1nom));
  const ext dT2drop = TemperatureShare(in.tc2Min, ext(in.T2nom) - ext(in.T2min));
  const ext dT2rise = TemperatureShare(in.tc2Max, ext(in.T2max) - ext(in.T2nom));

  // Supply changes are weakened by both stages, K, but the first stage's temperature drift only by
  // the second, K2. The load stage's own drift is not weakened at all.
  const ext UlMin = Store(Uout - Div(dDrop * Uin, K) - dT2drop * Uout - Div(dT1drop * Uz1, K2));
  const ext UlMax = Store(Div(dRise * Uin, K) + Uout + dT2rise * Uout + Div(dT1rise * Uz1, K2));
  if (UlMin < 0) return TwoOutcome::Fail("GEN.ULMIN_POS");

  // The supply's rise reaches Uz1 already divided by K1: with a rise of 0.1, K1 6.67 and Uz1 20,
  // the highest value is about 20.3 V.
  const ext b2 = (Div(dRise, K1) + 1) * Uz1 - UlMin;
  const ext PRg2 = Store(Div(b2 * b2, Rg2));
  const ext b1 = (1 + dRise) * Uin - Uz1;
  const ext PRg1 = Store(Div(b1 * b1, Rg1));
  // Treats the two resistors as one in series between the highest supply and the lowest load
  // voltage.
  const ext IinMax = Store(Div((UinMax - UlMin) * 1000, Rg1 + Rg2));

  const ext minSum = IlMax + Iz1Min + Iz2Min;
  // Equality at the lower end depends on the direction; at the upper end, in the next check, it
  // fails for both.
  if (dir.minSumEqualityFails ? minSum >= IinMax : minSum > IinMax) return TwoOutcome::Fail("TWO.IIN_NOT_ABOVE_MINSUM");
  if (IlMax + Iz1Max + Iz2Max <= IinMax) return TwoOutcome::Fail("TWO.IIN_NOT_BELOW_MAXSUM");

  // Losses of both resistors and both stabilizers plus the load's power. The products in V times
  // mA are scaled to watts.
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
// Works from the load back to the supply: Uout gives Uz1 through the second stage, then Uz1 gives
// Uin through the first.
CalcOutcome<TTwoCascadeResult> CalculateTwoCascadeUout(const TTwoCascadeInput& in) {
  return Guarded<TTwoCascadeResult>([&]() -> TwoOutcome {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, Iz1Min = in.Iz1Min, Iz1Max = in.Iz1Max, Iz2Min = in.Iz2Min,
              Iz2Max = in.Iz2Max, Uout = in.Unom;
    const ext dDrop = Store(kHundredth * in.dropPct);
    const ext dRise = Store(kHundredth * in.risePct);

    const ext D0 = Store((1 - dDrop) * (Iz1Max + Iz2Max + IlMin) - (1 + dRise) * (Iz1Min + Iz2Min + IlMax));
    if (D0 < 0) return TwoOutcome::Fail("TWO.IZ1_TOO_BIG");
    const ext D2 = Store((1 - dDrop) * (Iz2Max + IlMin) - (1 + dRise) * (Iz2Min + IlMax));
    // With second-stage sums of 35 and 15, shares of 0.1 and Uout 15, D2 is 15 and Uz1 = 20 * 15 /
    // 15 = 20.
    const ext Uz1 = Store(Div((Iz2Max + IlMin - Iz2Min - IlMax) * Uout, D2));
    if (Uz1 < Uout) return TwoOutcome::Fail("TWO.UL_NOT_BELOW_UZ1");
    // The same terms as D0 but added in another order, so the two may differ in the last bit. D0
    // serves the check and D1 the division.
    const ext D1 = Store((1 - dDrop) * (Iz1Max + IlMin + Iz2Max) - (1 + dRise) * (Iz1Min + IlMax + Iz2Min));
    const ext Uin = Store(Div((Iz1Max + IlMin + Iz2Max - Iz1Min - IlMax - Iz2Min) * Uz1, D1));
    // Must come before the next check. Uz1 is at least Uout by now, so a supply below Uout is also
    // below Uz1, and with the order swapped this message would never be given.
    if (Uin < Uout) return TwoOutcome::Fail("TWO.UL_NOT_BELOW_UIN");
    if (Uin < Uz1) return TwoOutcome::Fail("TWO.UIN_NOT_ABOVE_UZ1");

    // The flags let K1 of exactly 1 pass and make an input current equal to the minimum sum fail.
    return FinishTwo(in, dDrop, dRise, Uin, Uz1, Uout, Uin, {false, true});
  });
}

// Works from the supply towards the load: Uin gives Uz1 through the first stage, then Uz1 gives
// Uout through the second.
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
    // With a first-stage ratio of 60 / 50, 24 V gives Uz1 20, and the second-stage ratio of 20 /
    // 15 then gives 15.
    const ext Uout = Store(Div(Uz1, Div(Iz2Max + IlMin - Iz2Min - IlMax, D2)));
    if (Uz1 < Uout) return TwoOutcome::Fail("TWO.UL_NOT_BELOW_UZ1");
    if (Uin < Uout) return TwoOutcome::Fail("TWO.UL_NOT_BELOW_UIN");
    if (Uin < Uz1) return TwoOutcome::Fail("TWO.UIN_NOT_ABOVE_UZ1");
    // Reached only when Uin, Uz1 and Uout are already in falling order, so it catches a negative
    // voltage that the comparisons let through.
    if (Uz1 < 0) return TwoOutcome::Fail("TWO.UZ1_NEG");

    // The reverse of the other direction's flags: K1 of exactly 1 fails, and an input current
    // equal to the minimum sum passes.
    return FinishTwo(in, dDrop, dRise, Uin, Uz1, Uout, Uout, {true, false});
  });
}

namespace {
// --- tube ---


using TubeOutcome = CalcOutcome<TTubeResult>;


// From the tube's differential resistance on (items 10 to 19): Uвх.макс,
// Rг and Uoff are done by the caller, whose orders differ.
TubeOutcome FinishTube(const TTubeInput& in, ext dRise, ext Uin, ext Uout, ext computedU, ext UinMax, ext Rg,
               bool divideBeforeScaling, std::string_view kBelow1Id) {
  const ext IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax;
  // The resistance comes from the tube's voltage change over its current range: 3 V between 5 and
  // 35 mA is 100 ohms.
  const ext rd = Store(Div(ext(in.dU) * 1000, IzMax - IzMin));
  const ext K = Store(Div(Rg * Uout, rd * Uin));
  // The two directions report the same condition under different message names, so the caller
  // supplies the name.
  if (K <= 1) return TubeOutcome::Fail(kBelow1Id);

  // The bracket is formed again from δпов and Uвх.ном, not from Uвх.макс.
  const ext b = (1 + dRise) * Uin - Uout;
  const ext PRg = Store(Div(b * b, Rg));
  // Both forms give the same current on paper, but scaling before or after the division can round
  // differently, so each direction keeps its own order.
  const ext IinMax = Store(divideBeforeScaling ? Div(UinMax - Uout, Rg) * 1000 : Div((UinMax - Uout) * 1000, Rg));
  if (IlMax + IzMin >= IinMax) return TubeOutcome::Fail("TUBE.IIN_GT_SUM_MIN");
  if (IlMax + IzMax <= IinMax) return TubeOutcome::Fail("TUBE.IIN_LT_SUM_MAX");

  // Taken as the whole input power, highest current times highest supply, not as a sum of separate
  // losses as in the other circuits.
  const ext Ps = Store(IinMax * UinMax * kThousandth);
  const ext EffMin = Store(Div(Uout * IlMax, Div(UinMax - Uout, Rg) * UinMax) * kTenth);
  const ext EffNom = Store(Div(Uout * IlMax, Div(Uin - Uout, Rg) * Uin) * kTenth);

  TTubeResult r{};
  r.Rg = RoundToDecimals(float(Rg), 0);
  r.rd = RoundToDecimals(float(rd), 0);
  r.Kst = RoundToDecimals(float(K), 0);
  r.U = RoundToDecimals(float(computedU), 1);
  r.IinMax = RoundToDecimals(float(IinMax), 1);
  r.EffMin = RoundToDecimals(float(EffMin), 1);
  r.EffNom = RoundToDecimals(float(EffNom), 1);
  r.PRgMax = RoundToDecimals(float(PRg), 2);
  r.PsMax = RoundToDecimals(float(Ps), 2);
  return TubeOutcome::Ok(r);
}





}  // namespace
CalcOutcome<TTubeResult> CalculateTubeUout(const TTubeInput& in) {
  return Guarded<TTubeResult>([&]() -> TubeOutcome {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax, Uout = in.Unom;
    const ext dDrop = Store(kHundredth * in.dropPct);
    const ext dRise = Store(kHundredth * in.risePct);

    // Both sums are scaled by 1000 here and the dividend of Uin is scaled too, so the factor
    // cancels. It stays because it affects the rounding.
    const ext D = Store((1 - dDrop) * ((IzMax + IlMin) * 1000) - (1 + dRise) * ((IzMin + IlMax) * 1000));
    if (D < 0) return TubeOutcome::Fail("TUBE.BIG_CURRENT");
    // Divides first and multiplies by Uout afterwards, the opposite order to the one-cascade
    // calculation: 20000 / 15000 * 15 = 20.
    const ext Uin = Store(Div(((IzMax + IlMin) - IzMin - IlMax) * 1000, D) * Uout);
    if (Uin < Uout) return TubeOutcome::Fail("TUBE.UOUT_LT_UIN");
    const ext Rg = Store(Div((dRise + dDrop) * Uin * 1000, (IzMax + IlMin) - (IzMin + IlMax)));
    // The voltage across the load at the lowest supply while the tube does not conduct, Rg and the
    // load forming a divider. With Uin 20, Uout 15, a drop of 0.1, IlMax 12 and Rg 200, it is 270
    // / 17.4 = 15.5 V.
    const ext Uoff = Store(Div((1 - dDrop) * (Uin * Uout), Uout + IlMax * Rg * kThousandth));
    // The tube must strike strictly below that voltage, so equality fails. This runs before the
    // checks in FinishTube, so its message wins when several conditions fail.
    if (ext(in.Uign) >= Uoff) return TubeOutcome::Fail("TUBE.NO_IGNITION.a");
    const ext UinMax = Store((1 + dRise) * Uin);

    // False selects scaling by 1000 before the division in IinMax.
    return FinishTube(in, dRise, Uin, Uout, Uin, UinMax, Rg, false, "TUBE.K_BELOW_1.a");
  });
}

CalcOutcome<TTubeResult> CalculateTubeUin(const TTubeInput& in) {
  return Guarded<TTubeResult>([&]() -> TubeOutcome {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax, Uin = in.Unom;
    const ext dDrop = Store(kHundredth * in.dropPct);
    const ext dRise = Store(kHundredth * in.risePct);

    const ext D = Store((1 - dDrop) * ((IzMax + IlMin) * 1000) - (1 + dRise) * ((IzMin + IlMax) * 1000));
    if (D < 0) return TubeOutcome::Fail("TUBE.BIG_CURRENT");
    // The inverse of the other direction, dividing by a quotient: 20 / (20000 / 15000) = 15.
    const ext Uout = Store(Div(Uin, Div(((IzMax + IlMin) - IzMin - IlMax) * 1000, D)));
    if (Uin < Uout) return TubeOutcome::Fail("TUBE.UOUT_LT_UIN");
    const ext UinMax = Store((1 + dRise) * Uin);
    const ext Rg = Store(Div((dRise + dDrop) * Uin * 1000, (IzMax + IlMin) - (IzMin + IlMax)));
    const ext Uoff = Store(Div((1 - dDrop) * (Uin * Uout), Uout + Rg * IlMax * kThousandth));
    if (ext(in.Uign) >= Uoff) return TubeOutcome::Fail("TUBE.NO_IGNITION.b");

    // True selects division before scaling in IinMax. The computed voltage passed for display is
    // Uout, since Uin was given.
    return FinishTube(in, dRise, Uin, Uout, Uout, UinMax, Rg, true, "TUBE.K_BELOW_1.b");
  });
}

}  // namespace velmora::old
