// "Подобрать стабилитрон": the parts of the library (shipped and the user's,
// tubes included) ranked for the data on screen by whether a design with them
// holds at every corner and then by the synthesis' objective; for two
// cascades VD1 is chosen as well. Each part enters the model as the fields
// would hold it once applied: its window, rд and coefficients (widened to
// zero, as the fields want them), and its voltage where it sets the given
// Uн.ном; elsewhere the voltage stays the calculation's, and only parts
// within a few percent of it are offered.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "design/model.h"
#include "design/synthesis.h"
#include "numbers/text_table.h"
#include "parts/apply.h"
#include "parts/parts.h"

namespace velmora::design {

// How far a part's nominal voltage may lie from the element's, as a share.
inline constexpr double kPartVoltageShare = 0.05;

struct PartChoice {
  parts::Element element;
  parts::Part part;
};

struct RankedDesign {
  std::vector<PartChoice> parts;  // the output element (VD1, VD2 or VL1) first, then VD1 of two cascades
  ModelSpec model;                // the data on screen with these parts
  Synthesis synthesis;            // the design alone: no region, no binding
  double score = 0;               // by the objective, larger is better
};

struct PartRanking {
  std::vector<RankedDesign> best;  // holding designs first, best first; at most `most`
  size_t considered = 0;           // parts (pairs of two cascades) tried
};

PartRanking RankParts(CalculationKind kind, const ModelSpec& m, const SynthesisRequest& req,
                      const std::vector<parts::Part>& library, size_t most = 5);

// The table the window shows: a row per design, the holding ones marked so.
TextTable RankingTable(const ModelSpec& m, const PartRanking& ranking, std::string_view sep);
// One sentence over it: how many parts were tried and how many hold.
std::string RankingHeadline(const PartRanking& ranking);

}  // namespace velmora::design
