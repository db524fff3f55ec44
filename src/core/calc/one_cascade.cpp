// One-cascade Zener stabilizer: its descriptor and the computation in both
// directions. Formulas are evaluated at extended precision in the order they
// are written; every named quantity is stored (rounded to float) before
// later use.
#include "calc/one_cascade.h"

#include "calc/shunt.h"
#include "calc/shared_hints.h"
#include "calc/solved.h"
#include "calc/supply_side_rows.h"
#include "calc/zener_checks.h"
#include "numbers/messages.h"

namespace velmora {
namespace {

using Result = TOneCascadeResult;
using Out = Outcome<Result>;

// Both directions: the given nominal voltage fixes the other one through the
// balance of currents; from Uвх.макс on the formulas are the same.
Out Calculate(const TOneCascadeInput& in, Given given) {
  // Solves the circuit at extended precision for either given voltage, stopping at the first
  // failed check, while Guarded turns an arithmetic fault into GEN_CALCFAIL. SolveCircuit returns
  // these unrounded values with both nominal voltages; the two Calculate functions below pass the
  // same result through Rounded for display.
  return Guarded<Result>([&]() -> Out {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax;
    const Deviation dev = DeviationOf(in.dropPct, in.risePct);
    // With a 15 % fall, a 10 % rise, Zener currents of 3 to 20 mA and a load of 0 to 10 mA, D =
    // 0.85·20 − 1.10·13 = 2.7. Raising the largest load to 20 mA gives 17 − 25.3 = −8.3, which
    // fails.
    const ext D = Store(Balance(dev, IzMax + IlMin, IzMin + IlMax));
    if (D < 0) return Out::Fail(msg::ONE_BIG_CURRENT);

    const ext dI = (IzMax + IlMin) - (IzMin + IlMax);
    // Both start as the given voltage; the branch below replaces the one that was not given.
    ext Uin = in.Unom, Uout = in.Unom;
    if (given == Given::LoadVoltage)
      // The divisor is the balance at extended precision, not its stored value.
      Uin = Store(Div(dI * Uout, Balance(dev, IzMax + IlMin, IzMin + IlMax)));
    else
      Uout = Store(Div(Uin, Div(dI, D)));
    if (Uin < Uout) return Out::Fail(msg::ONE_UOUT_LT_UIN);

    const ext UinMax = Store((1 + dev.rise) * Uin);
    const ext Rg = Ballast(dev, Uin, IzMax + IlMin, IzMin + IlMax);
    // Continuing the example, Rg is about 926 Ω and rd is 12 Ω, so Kst = 926·10 / (12·25.93),
    // about 29.8.
    const ext Kst = Store(Div(Rg * Uout, ext(in.rd) * Uin));
    if (Kst <= 1) return Out::Fail(msg::ONE_K_BELOW_1);

    // The fall uses the span below Tnom and the rise the span above it. A coefficient of 0.08 %/°C
    // over 20 °C gives 1.6 %, cut to 1 %, so dTrise is 0.01.
    const ext dTdrop = TemperatureShare(in.tcMin, ext(in.Tnom) - ext(in.Tmin));
    const ext dTrise = TemperatureShare(in.tcMax, ext(in.Tmax) - ext(in.Tnom));

    const ext UlMin = Store(Uout - Div(dev.drop * Uin, Kst) - dTdrop * Uout);
    const ext UlMax = Store(Uout + Div(dev.rise * Uin, Kst) + dTrise * Uout);
    if (UlMin < 0) return Out::Fail(msg::GEN_ULMIN_POS);

    // Uses the unstored product, not UinMax, which is already rounded to float; swapping them can
    // change the last digits.
    const ext bracket = (1 + dev.rise) * Uin - UlMin;
    const ext PRg = Store(Div(bracket * bracket, Rg));
    // The factor 1000 turns volts over ohms into mA. The example gives about 20.1 mA, inside the
    // window of 13 to 30 mA.
    const ext IinMax = Store(Div((UinMax - UlMin) * 1000, Rg));
    if (auto id = CurrentWindowFailure(IlMax, IzMin, IzMax, IinMax, msg::ONE_IIN_GT_SUM_MIN, msg::ONE_IIN_LT_SUM_MAX);
        !id.empty())
      return Out::Fail(id);

    const ext Ps = Store(IzMax * UlMax * kThousandth + PRg + IlMax * UlMax * kThousandth);
    // Load current is in mA and input current in A, so the tenth combines the division by 1000
    // with the 100 of a percentage.
    const ext EffMin = Store(Div(UlMin * IlMax, UinMax * Div(UinMax - UlMin, Rg)) * kTenth);
    const ext EffNom = Store(Div(Uout * IlMax, Uin * Div(Uin - Uout, Rg)) * kTenth);

    Result r{};
    r.U = float(given == Given::LoadVoltage ? Uin : Uout);
    r.Rg = float(Rg);
    r.PRgMax = float(PRg);
    r.UlMin = float(UlMin);
    r.UlMax = float(UlMax);
    StoreSupplySide(r, IinMax, Ps, EffMin, EffNom, Kst);
    return Out::Ok(r);
  });
}

}  // namespace

// Built once on first call. The last two values of a result row are its decimals and a flag; the
// decimals must agree with the record's field comments. Row order also fixes the order of
// FieldsOf, ResultLabelsOf and the captions.
const OneCascadeDescriptorT& OneCascadeDescriptor() {
  using namespace check;
  namespace z = zener_checks;
  using I = TOneCascadeInput;
  using R = TOneCascadeResult;
  static const OneCascadeDescriptorT d{
      Circuit::OneCascade,
      Joined<FieldRow<I>>({
          z::LoadAndSupplyRows<I>(Above(1000, msg::UOUT_BIG1000V)),
          {
              {Field::Iz1Min, &I::IzMin, "Iст.мин", "мА", hint::kIz1Min, z::kIz1Min},
              {Field::Iz1Max, &I::IzMax, "Iст.макс", "мА", hint::kIz1Max, z::kIz1Max},
              {Field::T1Min, &I::Tmin, "Tмин", "°C", hint::kT1Min, z::kT1Min},
              {Field::T1Nom, &I::Tnom, "Tном", "°C", hint::kT1Nom, z::kT1Nom},
              {Field::T1Max, &I::Tmax, "Tмакс", "°C", hint::kT1Max, z::kT1Max},
              {Field::Tc1Min, &I::tcMin, "aст.мин", "%/°C", hint::kTc1Min, z::kTc1Min},
              {Field::Tc1Max, &I::tcMax, "aст.макс", "%/°C", hint::kTc1Max, z::kTc1Max},
              {Field::Rd1, &I::rd, "rд", "Ом", hint::kRd1, z::kRd1},
          },
      }),
      Joined<ResultRow<R>>({
          {
              {&R::U, ResultLabel::L1, "Uвх.ном", "В", hint::kUin, 1, false},
              {&R::Rg, ResultLabel::L2, "Rг", "Ом", hint::kRg, 0, false},
              {&R::PRgMax, ResultLabel::L4, "PRг.макс", "Вт", hint::kPRgMax, 2, true},
              {&R::UlMin, ResultLabel::L6, "Uн.мин", "В", hint::kUlMin, 2, false},
              {&R::UlMax, ResultLabel::L7, "Uн.макс", "В", hint::kUlMax, 2, false},
          },
          SupplySideResults<R>(),
      }),
      // The first field as Uвх.ном:
      {Read(msg::UIN_NONNUM), Above(1000, msg::UIN_BIG1000V), Negative(msg::UIN_NEG), Zero(msg::UIN_ZERO_a),
       Below(0.5, msg::UIN_LOW05V_a)}};
  return d;
}

// Calculate runs once, and SolvedFrom places Unom and the computed U as input and load voltage
// according to `given`.
Outcome<SolvedOneCascade> SolveCircuit(const TOneCascadeInput& in, Given given) {
  return SolvedFrom(in, given, Calculate(in, given));
}

Outcome<TOneCascadeResult> CalculateOneCascadeUout(const TOneCascadeInput& in) {
  return Rounded(OneCascadeDescriptor(), Calculate(in, Given::LoadVoltage));
}

// Here Unom is read as the input voltage, and U in the result is the load voltage.
Outcome<TOneCascadeResult> CalculateOneCascadeUin(const TOneCascadeInput& in) {
  return Rounded(OneCascadeDescriptor(), Calculate(in, Given::InputVoltage));
}

}  // namespace velmora
