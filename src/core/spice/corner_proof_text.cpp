// The words of the corner proof (see corner_proof_text.h).
#include "spice/corner_proof_text.h"

#include "design/texts.h"

namespace velmora::design {

// Turns a finished proof into a headline and one line per element, taking each verdict from the
// proof's own pass() so words and result agree.
CornerProofText DescribeCornerProof(const CornerProof& p, std::string_view sep) {
  CornerProofText t;
  t.pass = p.pass();
  t.headline = std::string("ngspice, ") + std::to_string(p.corners) + " углов (питание, нагрузка, допуски резисторов, " +
               "температуры): " + (t.pass ? "годен во всех углах" : "не годен") + " с учётом неопределённости модели.";
  for (const CornerProofElement& e : p.elements) {
    // One digit more than the tables: the uncertainty is often below their last.
    const int n = CurrentDecimals(e.allowedMax) + 1;
    // A margin of 2.5 mA in a 5…30 mA window reads 10 %; a window of no width gives 0 %, avoiding
    // division by zero.
    const double window = e.allowedMax - e.allowedMin;
    auto margin = [&](double mA) {
      return Number(mA, n, sep) + " мА (" + Number(window > 0 ? 100 * mA / window : 0, 1, sep) + " %)";
    };
    // A margin may be negative yet pass, as pass() widens the window by the uncertainty: 4.95 mA
    // against a minimum of 5 holds at ±0.1.
    std::string line = e.name + ": " + Number(e.min, n, sep) + "…" + Number(e.max, n, sep) + " мА при окне " +
                       Number(e.allowedMin, n, sep) + "…" + Number(e.allowedMax, n, sep) + " мА; запас снизу " +
                       margin(e.marginLow()) + ", сверху " + margin(e.marginHigh()) + "; неопределённость модели ±" +
                       Number(e.uncertainty, n, sep) + " мА — " + (e.pass() ? "годен" : "не годен");
    // Here an extreme printed above is ProveCorners' cut-off value, not ngspice's own figure.
    if (e.clamped) line += " (ngspice дал ток больше, чем может дать источник: расчёт не сошёлся)";
    t.lines.push_back(line + ".");
  }
  return t;
}

}  // namespace velmora::design
