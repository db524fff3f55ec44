// The figures of the circuit as it is wired, beside the calculation's: what
// every element dissipates at its own worst corner (and the rating that
// carries it with the derating), how far Uн moves with the supply, with the
// load and with the temperature, split corner by corner, what the supply
// gives at its worst single corner, the efficiency and Кстаб of the real
// circuit. All from the physical model (model.h) at one Uвх.ном and one set
// of resistors.
//
// The calculation's own figures differ by construction: its Uн.мин/Uн.макс
// take the line change as δ·Uвх.ном/Кстаб and no load term, its PUвх adds
// maxima of different corners, and it cuts the temperature share to whole
// percent. These are the circuit's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/model.h"

namespace velmora::design {

// Uн at one corner of the supply, the load and the elements' temperatures
// (resistors nominal), and how far each of them alone moves it from the
// reference point: Uвх.ном, Iн.мин, every element at Tном.
struct CornerShare {
  Corner corner;
  std::string text;      // "Uвх.мин, Iн.макс, VD1: Tмин, aст.мин"
  double Ul = 0;         // V, solved at the corner
  double line = 0;       // V, the supply alone
  double load = 0;       // V, the load alone
  double temperature = 0;  // V, the temperatures alone
};

struct PartPower {
  std::string name;
  double watts = 0;        // worst over the corners
  std::string corner;      // where
  double needed = 0;       // W, the rating it needs with the derating
  std::optional<double> rating;  // resistors: the smallest standard rating; none above 10 W
};

struct CircuitFigures {
  WorstCase worst;                  // currents over every corner, tolerance ends included
  std::vector<PartPower> resistors;
  std::vector<PartPower> elements;  // VD1 [, VD2] or VL1
  double UlRef = 0;                 // V at the reference point
  std::vector<CornerShare> corners;
  // Over the corners: the extremes of each part, V.
  double lineLow = 0, lineHigh = 0;
  double loadLow = 0, loadHigh = 0;
  double driftLow = 0, driftHigh = 0;
  double supplyWatts = 0;           // the most the supply gives at one corner
  std::string supplyCorner;
  double supplyMilliamps = 0;       // the most it carries at one corner
  double efficiencyNom = 0;         // %, as WorstCase states it
  std::optional<double> kst;        // Кстаб at Uвх.ном, Iн.макс, Tном; none for a stiff element
};

CircuitFigures FiguresOf(const ModelSpec& m, const std::vector<Resistor>& r, double UinNom, double derating);

}  // namespace velmora::design
