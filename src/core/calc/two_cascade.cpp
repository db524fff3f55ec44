// Two-cascade Zener stabilizer: its descriptor and the computation in both
// directions. Every quantity a formula defines is stored (rounded to float)
// and enters later formulas with its stored value; sums and products go in
// written order.
#include "calc/two_cascade.h"

#include "calc/shunt.h"
#include "calc/shared_hints.h"
#include "calc/solved.h"
#include "calc/supply_side_rows.h"
#include "calc/zener_checks.h"
#include "numbers/messages.h"

namespace velmora {
namespace {

using Result = TTwoCascadeResult;
using Out = Outcome<Result>;

// The literal is a double before the cast, so a wider ext would keep the double's rounding of 0.7.
// Writing it with another suffix could move the limit for rd1 slightly.
constexpr ext kSeventyPercent = static_cast<ext>(0.7);

// What differs between the two directions once Uвх.ном, Uст1.опт and Uн.ном
// are known.
struct Direction {
  // Selects the order in which NominalVoltages works through the cascades and which voltage is
  // returned as U.
  Given given;
  bool k1ExactlyOneFails;    // Кстаб1.ном = 1 passes with Uн.ном given, fails with Uвх.ном given
  bool minSumEqualityFails;  // Iвх.макс equal to the minimum sum fails with Uн.ном given
};

// Both directions report the same messages, so what varies is how two exact equalities are
// treated.
constexpr Direction kLoadVoltageGiven{Given::LoadVoltage, false, true};
constexpr Direction kInputVoltageGiven{Given::InputVoltage, true, false};

struct Voltages {
  // Uz1 is VD1's voltage and at the same time the supply of the second cascade, which is why it
  // appears in the formulas of both.
  ext Uin, Uz1, Uout;
};

// The two cascades' balances: VD1 with VD2 and the load behind it, VD2 with
// the load alone. Each direction forms and checks them in its own order.
Outcome<Voltages> NominalVoltages(const TTwoCascadeInput& in, Deviation dev, Given given) {
  using V = Outcome<Voltages>;
  const ext IlMin = in.IlMin, IlMax = in.IlMax, Iz1Min = in.Iz1Min, Iz1Max = in.Iz1Max, Iz2Min = in.Iz2Min,
            Iz2Max = in.Iz2Max;
  // These are lambdas, so a balance is formed only where a branch asks for it. With the load
  // voltage given, Uz1 is checked before the first balance is touched. VD1's ballast also carries
  // VD2's current, hence the three-term sums.
  auto firstBalance = [&] { return Store(Balance(dev, Iz1Max + IlMin + Iz2Max, Iz1Min + IlMax + Iz2Min)); };
  auto secondBalance = [&] { return Store(Balance(dev, Iz2Max + IlMin, Iz2Min + IlMax)); };
  // Works from the load back to the supply: Uz1 from Uout, then Uin from Uz1. With ratios of 1.5
  // and 2, a load voltage of 10 V gives Uz1 = 15 V and Uin = 30 V.
  if (given == Given::LoadVoltage) {
    const ext Uout = in.Unom;
    // The current difference is multiplied by the voltage before the division. Dividing first
    // could change the stored result.
    const ext Uz1 = Store(Div((Iz2Max + IlMin - Iz2Min - IlMax) * Uout, secondBalance()));
    if (Uz1 < Uout) return V::Fail(msg::TWO_UL_NOT_BELOW_UZ1);
    const ext Uin = Store(Div((Iz1Max + IlMin + Iz2Max - Iz1Min - IlMax - Iz2Min) * Uz1, firstBalance()));
    // Uz1 is at least Uout by now, so a Uin below Uout would fail the next test too. Testing
    // against Uout first reports the larger of the two shortfalls.
    if (Uin < Uout) return V::Fail(msg::TWO_UL_NOT_BELOW_UIN);
    if (Uin < Uz1) return V::Fail(msg::TWO_UIN_NOT_ABOVE_UZ1);
    return V::Ok({Uin, Uz1, Uout});
  }
  // Works from the supply towards the load by dividing by the same two ratios: 30 V / 2 = 15 V for
  // Uz1, then 15 V / 1.5 = 10 V for Uout.
  const ext Uin = in.Unom;
  // The quotients in the divisors are not stored.
  const ext Uz1 = Store(Div(Uin, Div(Iz1Max + IlMin + Iz2Max - Iz1Min - IlMax - Iz2Min, firstBalance())));
  const ext Uout = Store(Div(Uz1, Div(Iz2Max + IlMin - Iz2Min - IlMax, secondBalance())));
  // Both voltages are already known here, so these three tests run together, in the same order as
  // in the other branch.
  if (Uz1 < Uout) return V::Fail(msg::TWO_UL_NOT_BELOW_UZ1);
  if (Uin < Uout) return V::Fail(msg::TWO_UL_NOT_BELOW_UIN);
  if (Uin < Uz1) return V::Fail(msg::TWO_UIN_NOT_ABOVE_UZ1);
  // A pair with Uout <= Uz1 < 0 satisfies all three order tests above, so the sign needs its own
  // test. The other branch has none, because there Uz1 is at least Uout, which the field checks
  // keep positive.
  if (Uz1 < 0) return V::Fail(msg::TWO_UZ1_NEG);
  return V::Ok({Uin, Uz1, Uout});
}

// Runs from the voltages to the ballasts, then the factors, the load range and the powers. Each
// stage uses stored values of the earlier ones, so the stages cannot be reordered. The first
// failure is the one reported.
Out Calculate(const TTwoCascadeInput& in, Direction dir) {
  return Guarded<Result>([&]() -> Out {
    const ext IlMin = in.IlMin, IlMax = in.IlMax, Iz1Min = in.Iz1Min, Iz1Max = in.Iz1Max, Iz2Min = in.Iz2Min,
              Iz2Max = in.Iz2Max, rd1 = in.rd1, rd2 = in.rd2;
    const Deviation dev = DeviationOf(in.dropPct, in.risePct);
    // Adds the same currents as firstBalance but in another order, which can round differently, so
    // neither value may stand in for the other. The test comes before the voltages are derived, so
    // currents that do not balance get this message first.
    const ext D0 = Store(Balance(dev, Iz1Max + Iz2Max + IlMin, Iz1Min + Iz2Min + IlMax));
    if (D0 < 0) return Out::Fail(msg::TWO_IZ1_TOO_BIG);

    const Outcome<Voltages> nominal = NominalVoltages(in, dev, dir.given);
    // The failure is passed on unchanged, and nominal.result is read only after this test.
    if (!nominal.ok()) return Out::Fail(nominal.failure);
    const auto [Uin, Uz1, Uout] = *nominal.result;

    const ext UinMax = Store((1 + dev.rise) * Uin);
    const ext Rg1 = Ballast(dev, Uin, Iz1Max + Iz2Max + IlMin, Iz1Min + Iz2Min + IlMax);
    // Rg1 200 Ω, Uz1 15 V, rd1 10 Ω and Uin 30 V give 3000 / 300 = 10.
    const ext K1 = Store(Div(Rg1 * Uz1, rd1 * Uin));
    if (dir.k1ExactlyOneFails ? K1 <= 1 : K1 < 1) return Out::Fail(msg::TWO_K1_BELOW_1);

    // The second ballast as designed includes VD1's differential resistance.
    const ext Rg2Sum = Ballast(dev, Uz1, Iz2Max + IlMin, Iz2Min + IlMax);
    // Also keeps Rg2 positive, since rd1 is subtracted from the sum and Rg2 is a divisor later.
    // With a sum of 100 Ω, an rd1 of 60 Ω passes and leaves 40 Ω, while 80 Ω is rejected.
    if (Rg2Sum * kSeventyPercent < rd1) return Out::Fail(msg::TWO_RD1_TOO_BIG);
    const ext Rg2 = Store(Rg2Sum - rd1);
    const ext K2 = Store(Div(Rg2 * Uout, rd2 * Uz1));
    if (K2 <= 1) return Out::Fail(msg::TWO_K2_BELOW_1);
    // The cascades attenuate one after the other, so their factors multiply: 10 and 8 give 80.
    const ext K = Store(K1 * K2);

    // The minimum coefficient goes with cooling from nominal to the minimum, the maximum one with
    // heating to the maximum. The temperatures are widened before the subtraction so that it is
    // not done in float. The shares are used below as fractions of each diode's voltage.
    const ext dT1drop = TemperatureShare(in.tc1Min, ext(in.T1nom) - ext(in.T1min));
    const ext dT1rise = TemperatureShare(in.tc1Max, ext(in.T1max) - ext(in.T1nom));
    const ext dT2drop = TemperatureShare(in.tc2Min, ext(in.T2nom) - ext(in.T2min));
    const ext dT2rise = TemperatureShare(in.tc2Max, ext(in.T2max) - ext(in.T2nom));

    // The supply's fall is reduced by both cascades, VD1's drift by the second one alone, and
    // VD2's drift reaches the load in full. For Uout 10 V, Uin 30 V, Uz1 15 V, a 10 % fall, K 80,
    // K2 8 and both shares 0.02: 10 - 0.0375 - 0.2 - 0.0375 = 9.725 V.
    const ext UlMin = Store(Uout - Div(dev.drop * Uin, K) - dT2drop * Uout - Div(dT1drop * Uz1, K2));
    const ext UlMax = Store(Div(dev.rise * Uin, K) + Uout + dT2rise * Uout + Div(dT1rise * Uz1, K2));
    if (UlMin < 0) return Out::Fail(msg::GEN_ULMIN_POS);

    // The largest drop on Rg2 sets Uz1, raised by what K1 lets through, against the lowest load
    // voltage. A 10 % rise with K1 = 10 gives 1.01 * 15 - 9.725 = 5.425 V, which is about 0.74 W
    // in 40 Ω.
    const ext b2 = (Div(dev.rise, K1) + 1) * Uz1 - UlMin;
    const ext PRg2 = Store(Div(b2 * b2, Rg2));
    // Here Uz1 stays at its nominal value: 33 - 15 = 18 V, and 324 / 200 Ω = 1.62 W.
    const ext b1 = (1 + dev.rise) * Uin - Uz1;
    const ext PRg1 = Store(Div(b1 * b1, Rg1));
    // Treats the two ballasts as one series path from the highest supply to the lowest load
    // voltage: 23.275 V across 240 Ω is about 97 mA.
    const ext IinMax = Store(Div((UinMax - UlMin) * 1000, Rg1 + Rg2));

    const ext minSum = IlMax + Iz1Min + Iz2Min;
    // The input current has to cover the heaviest load and both minimum Zener currents. With 20 +
    // 5 + 3 = 28 mA needed, 97 mA passes in either direction.
    if (dir.minSumEqualityFails ? minSum >= IinMax : minSum > IinMax) return Out::Fail(msg::TWO_IIN_NOT_ABOVE_MINSUM);
    // The upper limit is strict in both directions: a current equal to the maximum sum already
    // fails.
    if (IlMax + Iz1Max + Iz2Max <= IinMax) return Out::Fail(msg::TWO_IIN_NOT_BELOW_MAXSUM);

    // Adds up the power of both ballasts, both diodes and the load, instead of multiplying input
    // voltage by current as the tube circuit does. VD1 is taken at Uz1, VD2 and the load at UlMax.
    const ext Ps = Store(PRg1 + PRg2 + Iz1Max * Uz1 * kThousandth + Iz2Max * UlMax * kThousandth +
                         IlMax * UlMax * kThousandth);
    // The worst case pairs the lowest load voltage with the highest supply. V * mA over V * A,
    // times kTenth, gives percent: 194.5 / 3.2 * 0.1 is about 6.1 %. The nominal case below gives
    // 200 / 2.5 * 0.1 = 8 %.
    const ext EffMin = Store(Div(UlMin * IlMax, Div(UinMax - UlMin, Rg1 + Rg2) * UinMax) * kTenth);
    const ext EffNom = Store(Div(Uout * IlMax, Div(Uin - Uout, Rg1 + Rg2) * Uin) * kTenth);

    Result r{};
    r.U = float(dir.given == Given::LoadVoltage ? Uin : Uout);
    r.Uz1Opt = float(Uz1);
    r.Rg1 = float(Rg1);
    r.Rg2 = float(Rg2);
    r.PRg1Max = float(PRg1);
    r.PRg2Max = float(PRg2);
    r.UlMin = float(UlMin);
    r.UlMax = float(UlMax);
    // Fills the supply-side fields; K, the product of both factors, is passed as the stabilization
    // factor.
    StoreSupplySide(r, IinMax, Ps, EffMin, EffNom, K);
    return Out::Ok(r);
  });
}

}  // namespace

const TwoCascadeDescriptorT& TwoCascadeDescriptor() {
  using namespace check;
  namespace z = zener_checks;
  using I = TTwoCascadeInput;
  using R = TTwoCascadeResult;
  // Built once, on the first call. The load and supply rows and VD1's checks come from
  // zener_checks, so a change there also reaches the one-cascade circuit; VD2's limits are written
  // out here. T2ном is compared with both ends in the T2макс row, because the maximum is not known
  // earlier.
  static const TwoCascadeDescriptorT d{
      Circuit::TwoCascade,
      Joined<FieldRow<I>>({
          z::LoadAndSupplyRows<I>(Above(2000, msg::UOUT_BIG2000V)),
          {
              {Field::Iz1Min, &I::Iz1Min, "Iст1.мин", "мА", hint::kIz1Min, z::kIz1Min},
              {Field::Iz1Max, &I::Iz1Max, "Iст1.макс", "мА", hint::kIz1Max, z::kIz1Max},
              {Field::Iz2Min, &I::Iz2Min, "Iст2.мин", "мА", "Минимальный ток стабилизации через VD2, мА",
               {Read(msg::IZ2MIN_NONNUM), Above(10000, msg::IZ2MIN_BIG10A), Negative(msg::IZ2MIN_NEG), Zero(msg::IZ2MIN_ZERO)}},
              {Field::Iz2Max, &I::Iz2Max, "Iст2.макс", "мА", "Максимальный ток стабилизации через VD2, мА",
               {Read(msg::IZ2MAX_NONNUM), Above(15000, msg::IZ2MAX_BIG15A), Negative(msg::IZ2MAX_NEG), Zero(msg::IZ2MAX_ZERO),
                LessThan(Field::Iz2Min, msg::IZ2MAX_LESS_IZ2MIN)}},
              {Field::T1Min, &I::T1min, "T1мин", "°C", hint::kT1Min, z::kT1Min},
              {Field::T1Nom, &I::T1nom, "T1ном", "°C", hint::kT1Nom, z::kT1Nom},
              {Field::T1Max, &I::T1max, "T1макс", "°C", hint::kT1Max, z::kT1Max},
              {Field::T2Min, &I::T2min, "T2мин", "°C", "Минимальная температура VD2, °C",
               {Read(msg::T2MIN_NONNUM), Below(-120, msg::T2MIN_SMALLM120C), Above(80, msg::T2MIN_BIG80C)}},
              {Field::T2Nom, &I::T2nom, "T2ном", "°C", "Номинальная температура VD2, °C",
               {Read(msg::T2NOM_NONNUM), Above(100, msg::T2NOM_BIG100C), Below(-30, msg::T2NOM_SMALLM30C)}},
              {Field::T2Max, &I::T2max, "T2макс", "°C", "Максимальная температура VD2, °C",
               {Read(msg::T2MAX_NONNUM), Above(200, msg::T2MAX_BIG200C), Negative(msg::T2MAX_NEG),
                LessThan(Field::T2Min, msg::T2MAX_LESS_T2MIN), EqualTo(Field::T2Min, msg::T2MAX_EQUAL_T2MIN),
                Then(LessThan(Field::T2Min, msg::T2NOM_LESS_T2MIN), Field::T2Nom),
                Then(GreaterThan(Field::T2Max, msg::T2MAX_LESS_T2NOM), Field::T2Nom)}},
              {Field::Tc1Min, &I::tc1Min, "aст1.мин", "%/°C", hint::kTc1Min, z::kTc1Min},
              {Field::Tc1Max, &I::tc1Max, "aст1.макс", "%/°C", hint::kTc1Max, z::kTc1Max},
              {Field::Tc2Min, &I::tc2Min, "aст2.мин", "%/°C", "Минимальный температурный коэффициент применяемого стабилитрона VD2 aст, %/°C",
               {Read(msg::TC2MIN_NONNUM), Below(-5, msg::TC2MIN_SMALLM5PCTC), Positive(msg::TC2MIN_POS)}},
              {Field::Tc2Max, &I::tc2Max, "aст2.макс", "%/°C", "Максимальный температурный коэффициент применяемого стабилитрона VD2 aст, %/°C",
               {Read(msg::TC2MAX_NONNUM), Above(5, msg::TC2MAX_BIG5PCTC), Negative(msg::TC2MAX_NEG)}},
              {Field::Rd1, &I::rd1, "rд1", "Ом", hint::kRd1, z::kRd1},
              {Field::Rd2, &I::rd2, "rд2", "Ом", "Дифференциальное сопротивление стабилитрона VD2, Ом",
               {Read(msg::RD2_NONNUM), Above(10000, msg::RD2_BIG10KOHM), Negative(msg::RD2_NEG), Zero(msg::RD2_ZERO)}},
          },
      }),
      Joined<ResultRow<R>>({
          {
              {&R::U, ResultLabel::L1, "Uвх.ном", "В", hint::kUin, 1, false},
              {&R::Uz1Opt, ResultLabel::L23, "Uст1.опт", "В", "Оптимальное входное напряжение второго каскада (напряжение стабилизации VD1) Uст1.опт, В", 1, false},
              {&R::Rg1, ResultLabel::L2, "Rг1", "Ом", "Сопротивление Rг1, Ом", 0, false},
              {&R::Rg2, ResultLabel::L3, "Rг2", "Ом", "Сопротивление Rг2, Ом", 0, false},
              {&R::PRg1Max, ResultLabel::L4, "PRг1.макс", "Вт", "Максимальная мощность, выделяющаяся в Rг1, Вт", 2, true},
              {&R::PRg2Max, ResultLabel::L5, "PRг2.макс", "Вт", "Максимальная мощность, выделяющаяся в Rг2, Вт", 2, true},
              {&R::UlMin, ResultLabel::L6, "Uн.мин", "В", hint::kUlMin, 2, false},
              {&R::UlMax, ResultLabel::L7, "Uн.макс", "В", hint::kUlMax, 2, false},
          },
          SupplySideResults<R>(),
      }),
      // The first field as Uвх.ном:
      {Read(msg::UIN_NONNUM), Above(2000, msg::UIN_BIG2000V), Negative(msg::UIN_NEG), Zero(msg::UIN_ZERO_b),
       Below(0.5, msg::UIN_LOW05V_b)}};
  return d;
}

// Gives the results as Calculate stored them, without the rounding that the two functions below
// apply.
Outcome<SolvedTwoCascade> SolveCircuit(const TTwoCascadeInput& in, Given given) {
  return SolvedFrom(in, given, Calculate(in, given == Given::LoadVoltage ? kLoadVoltageGiven : kInputVoltageGiven));
}

// in.Unom is the load voltage; the descriptor is passed along because its result rows carry the
// number of decimals.
Outcome<TTwoCascadeResult> CalculateTwoCascadeUout(const TTwoCascadeInput& in) {
  return Rounded(TwoCascadeDescriptor(), Calculate(in, kLoadVoltageGiven));
}

// in.Unom is the input voltage, and U in the result is the load voltage.
Outcome<TTwoCascadeResult> CalculateTwoCascadeUin(const TTwoCascadeInput& in) {
  return Rounded(TwoCascadeDescriptor(), Calculate(in, kInputVoltageGiven));
}

}  // namespace velmora
