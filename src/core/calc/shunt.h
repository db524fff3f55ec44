// Steps every shunt stabilizer here takes the same way: the permitted
// deviation of the input voltage, the balance of the currents that decides
// whether the element can stabilize at all, the ballast resistor, and the
// window the input current must fall into. Formulas keep their written order;
// callers pass the sums in the order their circuit writes them.
#pragma once

#include <string_view>

#include "numbers/extended.h"
#include "numbers/message_id.h"

namespace velmora {

// Which nominal voltage the calculation is given; the other one it computes.
enum class Given { LoadVoltage, InputVoltage };

// The permitted fall and rise of the input voltage, as stored fractions.
struct Deviation {
  ext drop;
  ext rise;
};

inline Deviation DeviationOf(float dropPct, float risePct) {
  return {Store(kHundredth * dropPct), Store(kHundredth * risePct)};
}

// (1 − δпон)·(largest current) − (1 + δпов)·(smallest current), unstored:
// negative when the element cannot carry the load across the whole fall and
// rise of the input voltage.
inline ext Balance(Deviation d, ext largest, ext smallest) {
  return (1 - d.drop) * largest - (1 + d.rise) * smallest;
}

// Rг = (δпов + δпон)·U·1000 / (largest − smallest), Ω, stored.
inline ext Ballast(Deviation d, ext U, ext largest, ext smallest) {
  return Store(Div((d.rise + d.drop) * U * 1000, largest - smallest));
}

// Iвх.макс must lie strictly between Iн.макс + Iст.мин and Iн.макс + Iст.макс;
// the id of the bound it misses, or empty.
inline MessageId CurrentWindowFailure(ext IlMax, ext IzMin, ext IzMax, ext IinMax, MessageId notAboveMin,
                                      MessageId notBelowMax) {
  if (IlMax + IzMin >= IinMax) return notAboveMin;
  if (IlMax + IzMax <= IinMax) return notBelowMax;
  return {};
}

// The supply side every circuit reports, kept as the records' floats.
template <class Result>
void StoreSupplySide(Result& r, ext IinMax, ext Ps, ext EffMin, ext EffNom, ext Kst) {
  r.IinMax = float(IinMax);
  r.PsMax = float(Ps);
  r.EffMin = float(EffMin);
  r.EffNom = float(EffNom);
  r.Kst = float(Kst);
}

}  // namespace velmora
