// Parser of the simulator's output (see output.h).
#include "spice/output.h"

#include <charconv>
#include <cmath>

namespace velmora::spice {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> w;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) w.push_back(line.substr(start, i - start));
  }
  return w;
}

std::optional<double> Number(std::string_view t) {
  double x = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(x)) return std::nullopt;
  return x;
}

ParsedOutput Fail(std::string text) { return {std::nullopt, std::move(text)}; }

}  // namespace

ParsedOutput ParseSpiceOutput(const Design& d, std::string_view output) {
  // Our lines start with '@'; the simulator's own chatter is skipped.
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos < output.size();) {
    std::size_t end = output.find('\n', pos);
    if (end == std::string_view::npos) end = output.size();
    const std::string_view line = output.substr(pos, end - pos);
    if (!line.empty() && line[0] == '@') lines.push_back(line);
    pos = end + 1;
  }
  if (lines.empty()) return Fail("ngspice не выдал результатов моделирования.");

  const std::vector<Sweep> plan = SweepPlan(d);
  SimulationData data;
  std::size_t li = 0;
  for (std::size_t s = 0; s < plan.size(); ++s) {
    const std::string where = "Развёртка " + std::to_string(s + 1) + ": ";
    if (li >= lines.size()) return Fail(where + "её нет в выводе ngspice (моделирование прервано).");
    const auto head = Words(lines[li++]);
    if (head.size() != 2 || head[0] != "@sweep" || head[1] != std::to_string(s))
      return Fail(where + "ожидалось её начало, а в выводе ngspice: «" + std::string(lines[li - 1]) + "».");
    SweepData sd{plan[s], {}};
    std::size_t length = 0;
    for (std::string_view name : VectorsOf(d, plan[s].kind)) {
      if (li >= lines.size()) return Fail(where + "нет вектора " + std::string(name) + ".");
      const auto w = Words(lines[li++]);
      if (w.size() < 3 || w[0] != "@vec" || w[1] != name)
        return Fail(where + "ожидался вектор " + std::string(name) + ", а в выводе: «" + std::string(lines[li - 1]) +
                    "».");
      std::vector<double> values;
      for (std::size_t k = 2; k < w.size(); ++k) {
        const auto x = Number(w[k]);
        if (!x) return Fail(where + "в векторе " + std::string(name) + " не число: «" + std::string(w[k]) + "».");
        values.push_back(*x);
      }
      if (length == 0) length = values.size();
      if (values.size() != length) return Fail(where + "векторы разной длины.");
      sd.vectors.emplace(std::string(name), std::move(values));
    }
    const bool single = plan[s].kind == SweepKind::Strike;
    if (single ? length != 1 : (length != 1 && length != static_cast<std::size_t>(kSweepPoints)))
      return Fail(where + "неожиданное число точек: " + std::to_string(length) + ".");
    data.sweeps.push_back(std::move(sd));
  }
  if (li >= lines.size() || Words(lines[li]) != std::vector<std::string_view>{"@done"})
    return Fail("Вывод ngspice не завершён как ожидалось.");
  if (li + 1 != lines.size()) return Fail("В выводе ngspice лишние строки после результатов.");
  return {std::move(data), {}};
}

}  // namespace velmora::spice
