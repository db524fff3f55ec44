// Tube stabilizer: its descriptor and the computation in both directions.
// Named quantities are stored (rounded to float) and later steps use the
// stored values.
#include "calc/tube.h"

#include "calc/shunt.h"
#include "calc/shared_hints.h"
#include "calc/solved.h"
#include "calc/supply_side_rows.h"
#include "numbers/messages.h"

namespace velmora {
namespace {

using Result = TTubeResult;
using Out = Outcome<Result>;

// What differs between the two directions besides the given voltage.
struct Direction {
  // Says which voltage in.Unom holds, and so which of Uin and Uout Calculate has to derive.
  Given given;
  bool currentDividedFirst;       // Iвх.макс: the quotient by Rг is taken before scaling to mA
  MessageId noIgnition;    // the tube does not strike
  MessageId factorBelow1;  // Кстаб.ном not above 1
};

constexpr Direction kLoadVoltageGiven{Given::LoadVoltage, false, msg::TUBE_NO_IGNITION_a, msg::TUBE_K_BELOW_1_a};
constexpr Direction kInputVoltageGiven{Given::InputVoltage, true, msg::TUBE_NO_IGNITION_b, msg::TUBE_K_BELOW_1_b};

// Works with currents in mA and voltages in V, so the factors 1000 and kThousandth appear wherever
// ohms or watts are formed. The first failed condition ends the calculation, so the order of the
// checks decides which message the user gets. The figures returned are not yet rounded to display
// decimals.
Out Calculate(const TTubeInput& in, Direction dir) {
  return Guarded<Result>([&]() -> Out {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, IzMin = in.IzMin, IzMax = in.IzMax;
    const Deviation dev = DeviationOf(in.dropPct, in.risePct);
    // The two sums are the opposite extremes of the current through Rg: full tube current with the
    // lightest load, and least tube current with the heaviest load. Swapping the arguments would
    // swap the two cases.
    const ext D = Store(Balance(dev, (IzMax + IlMin) * 1000, (IzMin + IlMax) * 1000));
    if (D < 0) return Out::Fail(msg::TUBE_BIG_CURRENT);

    // dI is positive when the tube's current range is wider than the load's: tube 5 to 30 mA with
    // load 0 to 20 mA gives (30 + 0 - 5 - 20) * 1000 = 5000. It carries the same factor 1000 as
    // the sums in D and, unlike D, is not stored.
    const ext dI = ((IzMax + IlMin) - IzMin - IlMax) * 1000;
    ext Uin = in.Unom, Uout = in.Unom;
    // dI / D is the ratio of input to load voltage, so one direction multiplies by it and the
    // other divides. A ratio of 1.5 turns 100 V at the load into 150 V at the input, and 150 V at
    // the input back into 100 V.
    if (dir.given == Given::LoadVoltage)
      Uin = Store(Div(dI, D) * Uout);
    else
      Uout = Store(Div(Uin, Div(dI, D)));
    if (Uin < Uout) return Out::Fail(msg::TUBE_UOUT_LT_UIN);

    // Takes the sums in the same order as Balance, but in plain mA.
    const ext Rg = Ballast(dev, Uin, IzMax + IlMin, IzMin + IlMax);
    // The lowest input voltage at which the tube still strikes under load.
    const ext Uoff = Store(Div((1 - dev.drop) * (Uin * Uout), Uout + IlMax * Rg * kThousandth));
    // Before it strikes the tube draws no current, so Rg and the load, taken as Uout / IlMax, form
    // a divider across the lowest supply. With a 10 % fall, Uin 200 V, Uout 100 V, IlMax 20 mA and
    // Rg 2500 Ω this gives 0.9 * 20000 / (100 + 50) = 120 V. A tube that needs 120 V or more is
    // rejected.
    if (ext(in.Uign) >= Uoff) return Out::Fail(dir.noIgnition);
    const ext UinMax = Store((1 + dev.rise) * Uin);

    // Volts over mA need the factor 1000 to come out in ohms: 2 V over a 25 mA range is 80 Ω.
    const ext rd = Store(Div(ext(in.dU) * 1000, IzMax - IzMin));
    // Compares the relative change at the input with that at the load. Rg 2500 Ω, rd 80 Ω, Uout
    // 100 V and Uin 200 V give 250000 / 16000 = 15.6. A factor of exactly 1 is rejected as well.
    const ext K = Store(Div(Rg * Uout, rd * Uin));
    if (K <= 1) return Out::Fail(dir.factorBelow1);

    // The bracket is formed again from δпов and Uвх.ном, not from Uвх.макс.
    const ext b = (1 + dev.rise) * Uin - Uout;
    // The full rise of the supply falls across Rg while the tube holds Uout: with a 10 % rise on
    // 200 V, b = 220 - 100 = 120 V, and 14400 / 2500 Ω = 5.76 W.
    const ext PRg = Store(Div(b * b, Rg));
    // Both forms are equal on paper, but their intermediate rounding differs and can change the
    // stored value, so they must not be merged. For 120 V across 2500 Ω either one gives 48 mA.
    const ext IinMax =
        Store(dir.currentDividedFirst ? Div(UinMax - Uout, Rg) * 1000 : Div((UinMax - Uout) * 1000, Rg));
    // An empty id means the current passed. Any other id ends the calculation before the power and
    // efficiency are formed.
    if (auto id = CurrentWindowFailure(IlMax, IzMin, IzMax, IinMax, msg::TUBE_IIN_GT_SUM_MIN, msg::TUBE_IIN_LT_SUM_MAX);
        !id.empty())
      return Out::Fail(id);

    const ext Ps = Store(IinMax * UinMax * kThousandth);
    // The load power is in V * mA and the input power in V * A, so kTenth covers both that factor
    // of 1000 and the percent. 100 V * 20 mA = 2000 against 0.048 A * 220 V = 10.56 gives 18.9 %.
    // The current is formed again here in amperes instead of reusing IinMax.
    const ext EffMin = Store(Div(Uout * IlMax, Div(UinMax - Uout, Rg) * UinMax) * kTenth);
    const ext EffNom = Store(Div(Uout * IlMax, Div(Uin - Uout, Rg) * Uin) * kTenth);

    Result r{};
    // Returns the voltage that was not given.
    r.U = float(dir.given == Given::LoadVoltage ? Uin : Uout);
    r.Rg = float(Rg);
    r.PRgMax = float(PRg);
    r.rd = float(rd);
    StoreSupplySide(r, IinMax, Ps, EffMin, EffNom, K);
    return Out::Ok(r);
  });
}

}  // namespace

const TubeDescriptorT& TubeDescriptor() {
  using namespace check;
  using I = TTubeInput;
  using R = TTubeResult;
  // Built on the first call and shared by later ones, so the returned reference stays valid.
  // Iн.мин, δпон and δпов have no Zero step, because a load that may be disconnected and a supply
  // that does not vary are accepted inputs.
  static const TubeDescriptorT d{
      Circuit::Tube,
      {
          {Field::Unom, &I::Unom, "Uн.ном", "В", hint::kUout,
           {Read(msg::UOUT_NONNUM), Above(50000, msg::UOUT_BIG50KV), Negative(msg::UOUT_NEG), Zero(msg::UOUT_ZERO),
            Below(1, msg::UOUT_LOW1V)}},
          {Field::IlMin, &I::IlMin, "Iн.мин", "мА", hint::kIlMin,
           {Read(msg::ILMIN_NONNUM), Above(5000, msg::ILMIN_BIG5A), Negative(msg::ILMIN_NEG)}},
          {Field::IlMax, &I::IlMax, "Iн.макс", "мА", hint::kIlMax,
           {Read(msg::ILMAX_NONNUM), Above(10000, msg::ILMAX_BIG10A), Negative(msg::ILMAX_NEG), Zero(msg::ILMAX_ZERO),
            LessThan(Field::IlMin, msg::ILMAX_LESS_ILMIN)}},
          {Field::Drop, &I::dropPct, "δпон", "%", hint::kDrop,
           {Read(msg::DROP_NONNUM), Above(100, msg::DROP_BIG100PCT), Negative(msg::DROP_NEG)}},
          {Field::Rise, &I::risePct, "δпов", "%", hint::kRise,
           {Read(msg::RISE_NONNUM), Above(100, msg::RISE_BIG100PCT), Negative(msg::RISE_NEG)}},
          {Field::Iz1Min, &I::IzMin, "Iст.мин", "мА", "Минимальный ток стабилизации через VL1, мА",
           {Read(msg::ILAMPMIN_NONNUM), Above(10000, msg::ILAMPMIN_BIG10A), Negative(msg::ILAMPMIN_NEG),
            Zero(msg::ILAMPMIN_ZERO)}},
          {Field::Iz1Max, &I::IzMax, "Iст.макс", "мА", "Максимальный ток стабилизации через VL1, мА",
           {Read(msg::ILAMPMAX_NONNUM), Above(15000, msg::ILAMPMAX_BIG15A), Negative(msg::ILAMPMAX_NEG),
            Zero(msg::ILAMPMAX_ZERO), LessThan(Field::Iz1Min, msg::ILAMPMAX_LESS_ILAMPMIN)}},
          {Field::TubeDeltaU, &I::dU, "ΔUн", "В", "Изменение Uн.ном при токе лампы от минимума до максимума, В",
           {Read(msg::DULAMP_NONNUM), Above(200, msg::DULAMP_BIG200V), Negative(msg::DULAMP_NEG), Zero(msg::DULAMP_ZERO)}},
          {Field::TubeIgnition, &I::Uign, "Uвх.разр", "В", "Напряжение возникновения разряда в газоразрядном стабилитроне Uвх.разр, В",
           {Read(msg::UIGN_NONNUM), Above(55000, msg::UIGN_BIG55KV), Negative(msg::UIGN_NEG), Zero(msg::UIGN_ZERO),
            Below(1, msg::UIGN_LOW1V)}},
      },
      Joined<ResultRow<R>>({
          {
              {&R::U, ResultLabel::L1, "Uвх.ном", "В", hint::kUin, 1, false},
              {&R::Rg, ResultLabel::L2, "Rг", "Ом", hint::kRg, 0, false},
              {&R::PRgMax, ResultLabel::L4, "PRг.макс", "Вт", hint::kPRgMax, 2, true},
              {&R::rd, ResultLabel::L6, "rд", "Ом", "Дифференциальное сопротивление газоразрядного стабилитрона rд, Ом", 0, false},
          },
          SupplySideResults<R>(),
      }),
      // The first field as Uвх.ном:
      {Read(msg::UIN_NONNUM), Above(50000, msg::UIN_BIG50KV), Negative(msg::UIN_NEG), Zero(msg::UIN_ZERO_b),
       Below(1, msg::UIN_LOW1V)}};
  return d;
}

// Skips Rounded, so the caller receives the stored values and not the display figures.
Outcome<SolvedTube> SolveCircuit(const TTubeInput& in, Given given) {
  return SolvedFrom(in, given, Calculate(in, given == Given::LoadVoltage ? kLoadVoltageGiven : kInputVoltageGiven));
}

// Here in.Unom is the load voltage and U in the result is Uвх.ном.
Outcome<TTubeResult> CalculateTubeUout(const TTubeInput& in) {
  return Rounded(TubeDescriptor(), Calculate(in, kLoadVoltageGiven));
}

// Here in.Unom is the input voltage and U in the result is Uн.ном.
Outcome<TTubeResult> CalculateTubeUin(const TTubeInput& in) {
  return Rounded(TubeDescriptor(), Calculate(in, kInputVoltageGiven));
}

}  // namespace velmora
