// Tube stabilizer: check plans and the two computations. Named quantities are
// stored (rounded to float) and later steps use the stored values.
#include "calc/tube.h"

namespace velmora {
namespace {

using TubeOutcome = CalcOutcome<TTubeResult>;

CheckPlan MakePlan(std::initializer_list<CheckStep> firstField) {
  CheckPlan p(firstField);
  p.insert(p.end(), {
      Read(2, "ILMIN.NONNUM"), Above(2, 5000, "ILMIN.BIG5A"), Negative(2, "ILMIN.NEG"),
      Read(3, "ILMAX.NONNUM"), Above(3, 10000, "ILMAX.BIG10A"), Negative(3, "ILMAX.NEG"), Zero(3, "ILMAX.ZERO"),
      LessThanField(3, 2, "ILMAX.LESS_ILMIN"),
      Read(4, "DROP.NONNUM"), Above(4, 100, "DROP.BIG100PCT"), Negative(4, "DROP.NEG"),
      Read(5, "RISE.NONNUM"), Above(5, 100, "RISE.BIG100PCT"), Negative(5, "RISE.NEG"),
      Read(6, "ILAMPMIN.NONNUM"), Above(6, 10000, "ILAMPMIN.BIG10A"), Negative(6, "ILAMPMIN.NEG"),
      Zero(6, "ILAMPMIN.ZERO"),
      Read(7, "ILAMPMAX.NONNUM"), Above(7, 15000, "ILAMPMAX.BIG15A"), Negative(7, "ILAMPMAX.NEG"),
      Zero(7, "ILAMPMAX.ZERO"), LessThanField(7, 6, "ILAMPMAX.LESS_ILAMPMIN"),
      Read(13, "DULAMP.NONNUM"), Above(13, 200, "DULAMP.BIG200V"), Negative(13, "DULAMP.NEG"),
      Zero(13, "DULAMP.ZERO"),
      Read(19, "UIGN.NONNUM"), Above(19, 55000, "UIGN.BIG55KV"), Negative(19, "UIGN.NEG"), Zero(19, "UIGN.ZERO"),
      Below(19, 1, "UIGN.LOW1V"),
  });
  return p;
}

// From the tube's differential resistance on (items 10 to 19): Uвх.макс,
// Rг and Uoff are done by the caller, whose orders differ.
TubeOutcome Finish(const TTubeInput& in, ext dRise, ext Uin, ext Uout, ext computedU, ext UinMax, ext Rg,
               bool divideBeforeScaling, std::string_view kBelow1Id) {
  const ext IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax;
  const ext rd = Store(Div(ext(in.dU) * 1000, IzMax - IzMin));
  const ext K = Store(Div(Rg * Uout, rd * Uin));
  if (K <= 1) return TubeOutcome::Fail(kBelow1Id);

  // The bracket is formed again from δпов and Uвх.ном, not from Uвх.макс.
  const ext b = (1 + dRise) * Uin - Uout;
  const ext PRg = Store(Div(b * b, Rg));
  const ext IinMax = Store(divideBeforeScaling ? Div(UinMax - Uout, Rg) * 1000 : Div((UinMax - Uout) * 1000, Rg));
  if (IlMax + IzMin >= IinMax) return TubeOutcome::Fail("TUBE.IIN_GT_SUM_MIN");
  if (IlMax + IzMax <= IinMax) return TubeOutcome::Fail("TUBE.IIN_LT_SUM_MAX");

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

const CheckPlan& TubeUoutChecks() {
  static const CheckPlan plan = MakePlan({
      Read(1, "UOUT.NONNUM"), Above(1, 50000, "UOUT.BIG50KV"), Negative(1, "UOUT.NEG"), Zero(1, "UOUT.ZERO"),
      Below(1, 1, "UOUT.LOW1V"),
  });
  return plan;
}

const CheckPlan& TubeUinChecks() {
  static const CheckPlan plan = MakePlan({
      Read(1, "UIN.NONNUM"), Above(1, 50000, "UIN.BIG50KV"), Negative(1, "UIN.NEG"), Zero(1, "UIN.ZERO.b"),
      Below(1, 1, "UIN.LOW1V"),
  });
  return plan;
}

TTubeInput TubeInputFrom(const FieldValues& v) {
  return {v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[13], v[19]};
}

CalcOutcome<TTubeResult> CalculateTubeUout(const TTubeInput& in) {
  return Guarded<TTubeResult>([&]() -> TubeOutcome {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax, Uout = in.Unom;
    const ext dDrop = Store(kHundredth * in.dropPct);
    const ext dRise = Store(kHundredth * in.risePct);

    const ext D = Store((1 - dDrop) * ((IzMax + IlMin) * 1000) - (1 + dRise) * ((IzMin + IlMax) * 1000));
    if (D < 0) return TubeOutcome::Fail("TUBE.BIG_CURRENT");
    const ext Uin = Store(Div(((IzMax + IlMin) - IzMin - IlMax) * 1000, D) * Uout);
    if (Uin < Uout) return TubeOutcome::Fail("TUBE.UOUT_LT_UIN");
    const ext Rg = Store(Div((dRise + dDrop) * Uin * 1000, (IzMax + IlMin) - (IzMin + IlMax)));
    const ext Uoff = Store(Div((1 - dDrop) * (Uin * Uout), Uout + IlMax * Rg * kThousandth));
    if (ext(in.Uign) >= Uoff) return TubeOutcome::Fail("TUBE.NO_IGNITION.a");
    const ext UinMax = Store((1 + dRise) * Uin);

    return Finish(in, dRise, Uin, Uout, Uin, UinMax, Rg, false, "TUBE.K_BELOW_1.a");
  });
}

CalcOutcome<TTubeResult> CalculateTubeUin(const TTubeInput& in) {
  return Guarded<TTubeResult>([&]() -> TubeOutcome {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax, Uin = in.Unom;
    const ext dDrop = Store(kHundredth * in.dropPct);
    const ext dRise = Store(kHundredth * in.risePct);

    const ext D = Store((1 - dDrop) * ((IzMax + IlMin) * 1000) - (1 + dRise) * ((IzMin + IlMax) * 1000));
    if (D < 0) return TubeOutcome::Fail("TUBE.BIG_CURRENT");
    const ext Uout = Store(Div(Uin, Div(((IzMax + IlMin) - IzMin - IlMax) * 1000, D)));
    if (Uin < Uout) return TubeOutcome::Fail("TUBE.UOUT_LT_UIN");
    const ext UinMax = Store((1 + dRise) * Uin);
    const ext Rg = Store(Div((dRise + dDrop) * Uin * 1000, (IzMax + IlMin) - (IzMin + IlMax)));
    const ext Uoff = Store(Div((1 - dDrop) * (Uin * Uout), Uout + Rg * IlMax * kThousandth));
    if (ext(in.Uign) >= Uoff) return TubeOutcome::Fail("TUBE.NO_IGNITION.b");

    return Finish(in, dRise, Uin, Uout, Uout, UinMax, Rg, true, "TUBE.K_BELOW_1.b");
  });
}

}  // namespace velmora
