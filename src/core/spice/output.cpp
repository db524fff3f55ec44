// Parser of the simulator's output (see output.h).
#include "spice/output.h"

#include <charconv>
#include <cmath>
#include <csignal>

#include "numbers/messages.h"
#include "numbers/number_text.h"

namespace velmora::spice {
namespace {

// The words are views into `line`, so they live only as long as its text. Runs of blanks collapse,
// and a carriage return counts as one, so "@sweep 3\r" gives just "@sweep" and "3".
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> w;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Empty only when blanks end the line; without the test a trailing space would count as an
    // extra word and fail the word counts of the readers.
    if (i > start) w.push_back(line.substr(start, i - start));
  }
  return w;
}

// Accepts a token only when all of it is a number: "1.5V" stops short of its end and is refused.
// std::from_chars ignores the locale, matching the point SpiceNumber writes, but it does parse
// "nan" and "inf", hence the separate test for a finite value.
std::optional<double> Number(std::string_view t) {
  double x = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(x)) return std::nullopt;
  return x;
}

template <class T = SimulationData>
Outcome<T> Fail(std::string detail) {
  return Outcome<T>::Fail(msg::SIM_OUTPUT_UNREAD, std::move(detail));
}

// A sweep whose range is a single point (no fall or rise of the supply, or
// a load that does not vary) gives one point by design.
bool SinglePoint(const Design& d, SweepKind k) {
  // Must agree with Range in the netlist writer: for a range without width it writes equal start
  // and stop with step 1, which yields one point. The striking check runs `op`, a single operating
  // point.
  switch (k) {
    case SweepKind::InputAtLoadMin:
    case SweepKind::InputAtLoadMax:
      return d.UinMax <= d.UinMin;
    case SweepKind::LoadAtInputNom:
      return d.IlMax <= d.IlMin;
    case SweepKind::Strike:
      return true;
  }
  return false;
}

// Our lines start with '@'; the simulator's own chatter is skipped.
std::vector<std::string_view> OurLines(std::string_view output) {
  // The lines are views into `output`, which has to outlive them. A last line without a newline is
  // still taken, because its end falls back to the end of the text.
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos < output.size();) {
    std::size_t end = output.find('\n', pos);
    if (end == std::string_view::npos) end = output.size();
    const std::string_view line = output.substr(pos, end - pos);
    if (!line.empty() && line[0] == '@') lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

// Our lines, read in order.
struct LineCursor {
  // Held by reference: the vector must outlive the cursor.
  const std::vector<std::string_view>& lines;
  std::size_t next = 0;
  bool AtEnd() const { return next >= lines.size(); }
  // No bounds check here; callers test AtEnd() first.
  std::string_view Take() { return lines[next++]; }
};

// The values of vector `v` from its "@vec" line.
Outcome<std::vector<double>> ReadVector(LineCursor& in, Vector v, const std::string& where) {
  using Values = std::vector<double>;
  const std::string name(VectorName(v));
  if (in.AtEnd()) return Fail<Values>(where + "нет вектора " + name + ".");
  const std::string_view line = in.Take();
  const auto w = Words(line);
  if (w.size() < 2 || w[0] != "@vec" || w[1] != name)
    return Fail<Values>(where + "ожидался вектор " + name + ", а в выводе: «" + std::string(line) + "».");
  Values values;
  // A line with a name but no numbers is accepted and gives an empty vector; ReadSweep then
  // reports it as a sweep without a solution in its first point.
  for (std::size_t k = 2; k < w.size(); ++k) {
    const auto x = Number(w[k]);
    if (!x) return Fail<Values>(where + "в векторе " + name + " не число: «" + std::string(w[k]) + "».");
    values.push_back(*x);
  }
  return Outcome<Values>::Ok(std::move(values));
}

// A sweep cut short: where along the swept supply or load the solver gave up.
std::string LostSolutionText(const SweepData& sd, std::size_t length, std::size_t expected, const std::string& where) {
  const bool load = sd.sweep.kind == SweepKind::LoadAtInputNom;
  // Needs the swept vector already stored in `sd`, so ReadSweep calls this only after reading
  // every vector of the sweep.
  const std::vector<double>& swept = sd.at(load ? Vector::Il : Vector::Uin);
  std::string text = "ngspice потерял решение. " + where;
  if (swept.empty()) return text + "решения нет уже в первой точке.";
  // The last swept value is where the solver still succeeded. The load is kept in amperes and
  // shown in milliamperes: 0.005 becomes 5 мА.
  return text + "решено " + std::to_string(length) + " точек из " + std::to_string(expected) + ", последняя при " +
         (load ? "Iн = " + SignificantDigits(swept.back() * 1000, 5, ",") + " мА" : "Uвх = " + SignificantDigits(swept.back(), 5, ",") + " В") +
         "; дальше решатель не сошёлся.";
}

// Sweep number `s` of the plan: its "@sweep" line, then its vectors, all of
// the length the sweep asked for.
Outcome<SweepData> ReadSweep(const Design& d, const std::vector<Sweep>& plan, std::size_t s, LineCursor& in) {
  // The user sees sweeps counted from 1, while the "@sweep" line carries the index from 0 that
  // WriteControl prints; the check below compares with `s` itself.
  const std::string where =
      "Развёртка " + std::to_string(s + 1) + " из " + std::to_string(plan.size()) + " (" + SweepCaption(d, plan[s]) + "): ";
  if (in.AtEnd()) return Fail<SweepData>(where + "её нет в выводе ngspice (моделирование прервано).");
  const std::string_view headLine = in.Take();
  const auto head = Words(headLine);
  if (head.size() != 2 || head[0] != "@sweep" || head[1] != std::to_string(s))
    return Fail<SweepData>(where + "ожидалось её начало, а в выводе ngspice: «" + std::string(headLine) + "».");
  SweepData sd{plan[s], {}};
  std::size_t length = 0;
  const std::vector<Vector> vectors = VectorsOf(d, plan[s].kind);
  for (Vector v : vectors) {
    Outcome<std::vector<double>> values = ReadVector(in, v, where);
    if (!values) return Fail<SweepData>(values.detail);
    // The first vector sets the length the others must match, so values at one index belong to the
    // same point.
    if (v == vectors.front()) length = values->size();
    if (values->size() != length) return Fail<SweepData>(where + "векторы разной длины.");
    sd.vectors.emplace(v, std::move(*values));
  }
  const std::size_t expected = SinglePoint(d, plan[s].kind) ? 1 : static_cast<std::size_t>(kSweepPoints);
  // Tested before the general mismatch: too few points means the solver stopped early and earns a
  // message saying where, too many has no such explanation.
  if (length < expected) return Fail<SweepData>(LostSolutionText(sd, length, expected, where));
  if (length != expected)
    return Fail<SweepData>(where + "неожиданное число точек: " + std::to_string(length) + " вместо " +
                           std::to_string(expected) + ".");
  return Outcome<SweepData>::Ok(std::move(sd));
}

}  // namespace

Outcome<SimulationData> ParseSpiceOutput(const Design& d, std::string_view output) {
  const std::vector<std::string_view> lines = OurLines(output);
  if (lines.empty()) return Fail("ngspice не выдал результатов моделирования.");
  // The plan is rebuilt, not read from the output, so `d` must be the design the netlist was
  // written from. One Zener diode has 1 + 2·2 = 5 corners, hence 15 sweeps; two have 9 corners and
  // 27 sweeps; the tube has 3 sweeps and the striking check.
  const std::vector<Sweep> plan = SweepPlan(d);
  LineCursor in{lines};
  SimulationData data;
  for (std::size_t s = 0; s < plan.size(); ++s) {
    Outcome<SweepData> sweep = ReadSweep(d, plan, s, in);
    if (!sweep) return Fail(sweep.detail);
    data.sweeps.push_back(std::move(*sweep));
  }
  // "@done" is echoed after the last sweep, so its absence shows a run that ended early even if
  // every sweep was read.
  if (in.AtEnd() || Words(in.Take()) != std::vector<std::string_view>{"@done"})
    return Fail("Вывод ngspice не завершён как ожидалось.");
  if (!in.AtEnd()) return Fail("В выводе ngspice лишние строки после результатов.");
  return Outcome<SimulationData>::Ok(std::move(data));
}

// Once a line fails to fit, all later ones are dropped too, even short ones, so the kept text is a
// beginning without gaps. The newline counts: with a cap of 100 and 90 held, a line of 9
// characters fits and one of 10 does not.
void OutputCollector::Line(std::string_view line) {
  if (overflow_) return;
  if (lines_.size() + line.size() + 1 > cap_) {
    overflow_ = true;
    return;
  }
  if (line.substr(0, 7) == "@sweep ") ++sweeps_;
  lines_ += line;
  lines_ += '\n';
}

// Chunks may break anywhere, so the state of the unfinished line is kept between calls: "@swe"
// followed by "ep 3\n" gives one line. The first character decides whether a line is kept; chatter
// is passed over without being buffered.
void OutputCollector::Add(std::string_view chunk) {
  read_ += chunk.size();
  std::size_t pos = 0;
  while (pos < chunk.size()) {
    if (atLineStart_) {
      skipping_ = chunk[pos] != '@';
      atLineStart_ = false;
    }
    const std::size_t end = chunk.find('\n', pos);
    const std::size_t stop = end == std::string_view::npos ? chunk.size() : end;
    if (!skipping_) {
      partial_.append(chunk.substr(pos, stop - pos));
      // One of our lines is never longer than the cap; a longer one is chatter.
      if (partial_.size() > cap_) {
        overflow_ = true;
        partial_.clear();
        // The rest of this line is ignored up to its newline, where the next line is judged
        // afresh.
        skipping_ = true;
      }
    }
    // No newline yet: `partial_` stays as it is for the next chunk or for Finish().
    if (end == std::string_view::npos) break;
    if (!skipping_) Line(partial_);
    partial_.clear();
    atLineStart_ = true;
    pos = end + 1;
  }
}

void OutputCollector::Finish() {
  // Delivers a last line that had no newline. Call it after the last Add(); a second call adds
  // nothing, since the state is back at a line start.
  if (!atLineStart_ && !skipping_) Line(partial_);
  partial_.clear();
  atLineStart_ = true;
}

namespace {

// The length of a valid UTF-8 sequence at `i` that prints as it is (a tab
// does, another control character does not); 0 if there is none.
std::size_t PrintableLength(std::string_view b, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(b[i]);
  // The leading bits of the first byte give the length; a stray continuation byte gives 0. For
  // 0xD0 0x9D, 0xD0 >> 5 is 6, so two bytes, and 0x9D >> 6 is 2, a proper continuation.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n > 1) {
    if (i + n > b.size()) n = 0;
    for (std::size_t k = 1; n && k < n; ++k)
      if ((static_cast<unsigned char>(b[i + k]) >> 6) != 0x2) n = 0;
  }
  if (n == 1 && (c < 0x20 || c == 0x7F) && c != '\t') n = 0;
  return n;
}

}  // namespace

std::string EscapedExcerpt(std::string_view b, std::size_t maxLines, std::size_t maxChars) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  std::size_t lines = 0, chars = 0, i = 0;
  std::size_t lastSpace = std::string::npos;  // in `out`, within the current line
  bool cut = false;
  while (i < b.size()) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    if (c == '\n') {
      if (++lines >= maxLines) {
        // A newline ending the text is no cut: "a\nb\n" with two lines allowed comes out whole,
        // without the closing ellipsis.
        cut = i + 1 < b.size();
        break;
      }
      out += '\n';
      chars = 0;
      lastSpace = std::string::npos;
      ++i;
      continue;
    }
    // Reached only when another character follows on the line, as the newline is tested first; a
    // line of exactly `maxChars` stays whole. A multibyte character and an escaped byte each count
    // as one.
    if (chars >= maxChars) {
      // Cut at the last space of the line, not inside a word.
      if (lastSpace != std::string::npos) out.resize(lastSpace);
      out += "…";
      while (i < b.size() && b[i] != '\n') ++i;
      chars = 0;
      lastSpace = std::string::npos;
      continue;
    }
    const std::size_t n = PrintableLength(b, i);
    if (n == 0) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xF];
      ++i;
    } else {
      // Noted before the space is appended, so cutting back to it removes the space as well.
      if (c == ' ' || c == '\t') lastSpace = out.size();
      out.append(b.substr(i, n));
      i += n;
    }
    ++chars;
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  if (cut) out += "\n…";
  return out;
}

std::string SignalText(int signal) {
  struct Named {
    int number;
    const char* name;
    const char* meaning;
  };
  // Uses the platform's constants because the numbers differ between systems, SIGBUS among them. A
  // signal not listed is reported by its number.
  static const Named names[] = {
      {SIGSEGV, "SIGSEGV", "нарушение защиты памяти"}, {SIGABRT, "SIGABRT", "аварийное завершение"},
      {SIGFPE, "SIGFPE", "арифметическая ошибка"},     {SIGILL, "SIGILL", "недопустимая инструкция"},
      {SIGBUS, "SIGBUS", "ошибка шины"},               {SIGKILL, "SIGKILL", "принудительное завершение"},
      {SIGTERM, "SIGTERM", "запрос завершения"},       {SIGINT, "SIGINT", "прерывание"},
      {SIGHUP, "SIGHUP", "обрыв терминала"},           {SIGPIPE, "SIGPIPE", "запись в закрытый канал"},
  };
  for (const Named& n : names)
    if (n.number == signal) return std::string(n.name) + " (" + n.meaning + ")";
  return "сигнал " + std::to_string(signal);
}

}  // namespace velmora::spice
