/*
 * Turns the values of a design into the texts the window and the report show: turns, wire
 * diameters, copper area and fill. Numbers are first spelled out and then cut to a fixed width,
 * and Results reads several of these texts back, so later figures follow from what is displayed
 * rather than from full precision. A winding lives as one line of text whose character columns act
 * as its fields, so the functions that build, renumber, fill in and read such lines must agree on
 * the same positions. No state is kept between calls.
 */
#include "components/rmst_design.h"

#include <array>
#include <cmath>

#include "base/power.h"
#include "base/utf8.h"

namespace kv::rmst {

namespace {

// Tongue width, window width, window height, current density (ten-thousandths of A/mm²).
struct PlateRow {
  int16_t a, b;
  float h;
  int64_t j;
};

// Rows must rise by tongue width, because StandardPlate takes the first one that is wide enough.
constexpr std::array<PlateRow, 20> kPlates{{
    {2, 2, 5.0f, 50000},    {3, 3, 7.5f, 50000},    {4, 4, 10.0f, 50000},   {5, 5, 12.5f, 49000},
    {6, 6, 15.0f, 48000},   {8, 8, 20.0f, 47000},   {10, 10, 25.0f, 46000}, {12, 12, 30.0f, 45000},
    {14, 9, 25.0f, 44000},  {16, 16, 40.0f, 43000}, {18, 9, 27.0f, 42000},  {19, 12, 33.5f, 41000},
    {20, 20, 50.0f, 40000}, {22, 11, 33.0f, 38000}, {25, 25, 62.5f, 37000}, {26, 17, 47.0f, 36000},
    {28, 14, 42.0f, 35000}, {32, 32, 80.0f, 32000}, {36, 18, 54.0f, 30000}, {40, 40, 100.0f, 28000},
}};

// Must equal the tongue width of the last row of kPlates.
constexpr int16_t kWidestPlate = 40;

// Whether cutting a number's text to `width` characters keeps its whole part.
bool WholePartFits(const std::string& text, size_t width) {
  // A text with an exponent cannot lose its tail without changing its magnitude, so it has to fit
  // whole.
  if (text.find_first_of("DE") != std::string::npos) return text.size() <= width;
  const size_t point = text.find('.');
  return (point == std::string::npos ? text.size() : point) <= width;
}

// Decimals are dropped, not rounded: " 123.4567" at width 6 becomes " 123.4". Losing digits of the
// whole part would give another number, so that throws instead.
std::string Cut(std::string text, size_t width) {
  if (text.size() > width) {
    if (!WholePartFits(text, width)) throw RunError(err::kOverflow);
    text.resize(width);
  }
  return RightAligned(text, width);
}

// The byte where character `n` (from 0) of a UTF-8 text starts, or its end.
size_t ByteOf(const std::string& text, size_t n) {
  size_t at = 0;
  // Steps over one character per turn: its first byte, then the continuation bytes 10xxxxxx. The
  // unit letters В and А take two bytes each, so byte offsets and columns differ.
  for (; at < text.size() && n > 0; --n) do
      ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
  return at;
}

// The text of a column range of a line, by characters.
std::string Columns(const std::string& line, int from, int to) {
  // Both ends are 1-based and inclusive; a line that ends early gives what it has of the range.
  const size_t first = ByteOf(line, static_cast<size_t>(from - 1));
  const size_t last = ByteOf(line, static_cast<size_t>(to));
  return first < last ? line.substr(first, last - first) : std::string();
}

std::string Blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

// Builds printed lines with column positioning.
class LineBuilder {
 public:
  // Blanks until the next character stands in `column` (1-based); a new line first when the line has
  // already passed it.
  LineBuilder& Column(int column) {
    if (static_cast<int>(line_.size()) + 1 > column) End();
    while (static_cast<int>(line_.size()) + 1 < column) line_.push_back(U' ');
    return *this;
  }
  LineBuilder& operator<<(const std::string& text) {
    line_ += FromUtf8(text);
    return *this;
  }
  void End() {
    lines_.push_back(ToUtf8(line_));
    line_.clear();
  }
  // Hands over finished lines only; text not closed by End() is left out.
  std::vector<std::string> Lines() && { return std::move(lines_); }

 private:
  // One element per character, so that the size of the line is its column count.
  std::u32string line_;
  std::vector<std::string> lines_;
};

// A number as the report prints it: its text with the leading blank, and a blank after it.
template <class T>
std::string PrintNumber(T x) {
  return BlankText(x) + " ";
}

constexpr double kWireFactor = 1.13;           // d = 1.13 * sqrt(I / j), mm
constexpr double kInsulation = 0.07;           // relative thickness of the enamel
constexpr double kInsulationAdd = 0.015;       // and its constant part, mm
constexpr Extended kTurnsFactor = 45000000.0;  // turns per volt = 45e6 / (B * S)

// floor(turns per volt * voltage).
double TurnsOf(Fixed4 turns_per_volt, Extended volts) {
  // With 4 turns per volt, 12.6 V gives 50.4 and so 50 turns.
  return ToDouble(Floor(ToExtended(turns_per_volt) * volts));
}

// d = 1.13 * sqrt(I / j).
Fixed4 WireFor(Extended current, Extended density) {
  // 1 A at 4 A/mm² gives 1.13 * 0.5 = 0.565 mm. The density must be above zero; Results checks
  // this before calling.
  return ToFixed4(kWireFactor * Power(current / density, 0.5));
}

}  // namespace

// Rounds the tongue width up to a listed plate: 15 gives the 16 mm plate with its 16 x 40 window
// and 4.3 A/mm². Anything below 2 becomes 2. Above 40 the width is kept, the window is zero and
// the density is 2.5 A/mm².
Plate StandardPlate(int16_t a) {
  if (a < kPlates.front().a) a = kPlates.front().a;
  if (a > kWidestPlate) return Plate{a, 0, 0.0f, Fixed4::FromRaw(25000)};
  for (const PlateRow& row : kPlates)
    if (row.a >= a) return Plate{row.a, row.b, row.h, Fixed4::FromRaw(row.j)};
  return Plate{a, 0, 0.0f, Fixed4::FromRaw(25000)};  // not reached: 40 is in the table
}

// The leading blank is given up only when the whole part would not fit otherwise: " 1.2345" at
// width 5 stays " 1.23", while " 123456" at width 6 becomes "123456".
std::string FirstOf(const std::string& number_text, int width) {
  std::string t = number_text;
  const auto w = static_cast<size_t>(width);
  if (t.size() > w && !WholePartFits(t, w) && t[0] == ' ') t.erase(0, 1);
  return Cut(t, w);
}

// Unlike FirstOf, gives up the leading blank as soon as the text is too long, which leaves room
// for one more digit: " 1.2345" at width 5 becomes "1.234".
std::string RightOf(const std::string& number_text, int width) {
  std::string t = number_text;
  const auto w = static_cast<size_t>(width);
  if (t.size() > w && t[0] == ' ') t.erase(0, 1);
  return Cut(t, w);
}

std::optional<std::string> FitTyped(const std::string& typed, int width) {
  const std::u32string u = FromUtf8(typed);
  const auto w = static_cast<size_t>(width);
  if (u.size() <= w) return RightAligned(typed, width);
  // Only leading blanks are in excess here, so the last characters hold the whole text. The
  // subtraction cannot wrap, since shorter texts have already returned.
  if (u.find_first_not_of(U' ') >= u.size() - w) return ToUtf8(u.substr(u.size() - w));
  std::string shortest;
  try {
    // Spelling the number anew sheds needless zeros, as in "012.50"; if it is still too long, the
    // caller gets nothing rather than a changed value.
    shortest = NumberText(ReadNumber(typed));
  } catch (const RunError&) {
    return std::nullopt;
  }
  if (shortest.size() <= w) return RightAligned(shortest, width);
  return std::nullopt;
}

std::string BlankText(Fixed4 x) {
  return WithLeadingBlank(Fixed4Text(x));
}

// The 1e15 limit keeps the cast to int64_t in range; a NaN fails the comparison and takes the
// general conversion.
std::string BlankText(double x) {
  // Whole numbers (turns, sizes) have their digits; the general conversion gives the same, slowly.
  if (std::fabs(x) < 1e15 && std::trunc(x) == x)
    return WithLeadingBlank(std::to_string(static_cast<int64_t>(x)));
  return WithLeadingBlank(NumberText(x));
}

std::string BlankText(float x) {
  return WithLeadingBlank(SingleText(x));
}

std::string SizeText(Fixed4 x) {
  return FirstOf(BlankText(x), 6);
}

std::string SizeText(int16_t x) {
  return FirstOf(BlankText(static_cast<double>(x)), 6);
}

// Columns: number 1-2, volts 4-8, В 10, amps 12-15, А 17, turns 19-24, diameter 26-32. The two
// texts must already be 5 and 4 characters wide, or everything after them shifts.
std::string WindingLine(int number, const std::string& volts5, const std::string& amps4) {
  return RightAligned(BlankText(static_cast<double>(number)), 2) + " " + volts5 + " В " + amps4 + " А " +
         Blanks(6) + " " + Blanks(7);
}

std::string Renumbered(const std::string& line, int number) {
  return RightAligned(BlankText(static_cast<double>(number)), 2) + line.substr(ByteOf(line, 2));
}

// Replaces both result fields at once, so repeated calls on a line do not lengthen it.
std::string WithResults(const std::string& line, const std::string& turns6, const std::string& diameter7) {
  return Columns(line, 1, kLineFixed) + turns6 + " " + diameter7;
}

double Column(const std::string& line, int from, int to) {
  return ReadNumber(Columns(line, from, to));
}

// The order matters: the primary current gives the primary wire, each line must have its turns
// before its copper is counted, and the fill needs the total. Values that cannot be computed keep
// their blank or default texts. A result too wide for its field throws.
DesignResults Results(const DesignValues& v) {
  DesignResults r;
  if (v.primary_volts > 0) r.primary_current = SizeText(ToFixed4(ToExtended(v.power) / v.primary_volts));
  // Millimetres to cm²: 16 x 40 gives 6.4.
  r.window_area = SizeText(ToFixed4(Extended(v.window_width) * Extended(v.window_height) / 100));
  const Extended flux = Extended(v.induction) * v.core_area;
  // Without an induction or a core there are no turns, and no fill of the window.
  const bool turns_known = flux > 0;
  // An induction of 9000 and a core of 1250 mm² give 45e6 / 11.25e6 = 4 turns per volt.
  if (turns_known) r.turns_per_volt = ToFixed4(kTurnsFactor / flux);
  const bool primary_known = v.primary_volts > 0;
  // A current density typed too small to hold gives no wires.
  const bool wires_known = v.density > Fixed4();
  const Extended j = ToExtended(v.density);

  if (primary_known && turns_known)
    r.primary_turns = RightOf(BlankText(TurnsOf(r.turns_per_volt, v.primary_volts)), 6);
  // The wire handed in stays in force when there is no density to compute a new one.
  r.primary_wire = v.primary_wire;
  if (wires_known) r.primary_wire = WireFor(ReadNumber(r.primary_current), j);
  if (primary_known && wires_known) r.primary_diameter = FirstOf(BlankText(r.primary_wire), 5);

  r.windings = v.windings;
  for (std::string& line : r.windings) {
    std::string turns(6, ' '), diameter(7, ' ');
    if (turns_known) turns = RightOf(BlankText(TurnsOf(r.turns_per_volt, Column(line, 4, 9))), 6);
    if (wires_known) {
      // The wire and insulated diameter are overwritten on each pass, so the result keeps those of
      // the last winding.
      r.wire = WireFor(Column(line, 12, 17), j);
      const Extended d = ToExtended(r.wire);
      // A 1 mm wire becomes 0.07 + 1 + 0.015 = 1.085 mm; the proportional part is brought to four
      // decimals before the sum.
      r.insulated = ToFixed4(ToExtended(ToFixed4(d * kInsulation)) + d + kInsulationAdd);
      diameter = RightOf(BlankText(r.wire), 7);
    }
    line = WithResults(line, turns, diameter);
    if (turns_known && wires_known) {
      const Extended ins = ToExtended(r.insulated);
      // Each turn takes a square of the insulated diameter: 100 turns at 1.085 mm add 117.7225
      // mm². The turns come from the line just rewritten.
      r.copper = r.copper + ToFixed4(Column(line, 19, 24) * ins * ins);
    }
  }

  // Without the primary the sum would be only partial, so no copper area or fill is shown.
  const bool copper_known = turns_known && wires_known && primary_known;
  if (copper_known) {
    // The primary with its bare wire.
    const Extended d1 = ReadNumber(r.primary_diameter);
    r.copper = r.copper + ToFixed4(d1 * d1 * ReadNumber(r.primary_turns));
    r.copper_area = FirstOf(BlankText(static_cast<double>(ToExtended(r.copper) / 100)), 6);
  }
  // A plate beyond the table has a zero window; the check on the area then avoids a division by
  // zero.
  const double area = ReadNumber(r.window_area);
  if (copper_known && area > 0)
    r.fill = FirstOf(BlankText(static_cast<double>(ReadNumber(r.copper_area) / Extended(area) * 100)), 6);
  return r;
}

std::vector<std::string> ReportLines(const Report& r) {
  LineBuilder out;
  out.Column(12) << "Расчет трансформатора";
  out.End();
  out << "Мощность трансформатора : " << PrintNumber(r.power) << "Вт";
  out.End();
  out << "Плотность тока : " << PrintNumber(r.density) << "А/мм¤";
  out.End();
  out << "Обмотки:";
  out.End();
  out << r.heading;
  out.End();
  out.Column(2) << r.primary_number;
  out.Column(4) << r.primary_volts << "В";
  // Five characters of voltage and the В end in column 9; a longer voltage would push the current
  // onto a new line.
  out.Column(10) << r.primary_amps << "А";
  out.Column(19) << r.primary_turns;
  out.Column(27) << r.primary_diameter << "мм";
  out.End();
  for (const std::string& w : r.windings) {
    // The winding lines already carry their columns, so only the unit of the diameter is added.
    out << w << "мм";
    out.End();
  }
  out << "Магнитная индукция : " << r.induction << "Гс";
  out.End();
  out << "Ширина сердечника : " << PrintNumber(static_cast<double>(r.tongue)) << "мм";
  out.End();
  out << "Толщина набора железа : " << r.stack << "мм";
  out.End();
  out << "Ширина окна : " << PrintNumber(static_cast<double>(r.window_width)) << "мм";
  out.End();
  out << "Высота окна : " << PrintNumber(r.window_height) << "мм";
  out.End();
  out << "Площадь окна : " << r.window_area << "см¤";
  out.End();
  out << "Площадь сечения обмоток : " << r.copper_area << "см¤";
  out.End();
  out << "Заполнение окна : " << r.fill << "%";
  out.End();
  return std::move(out).Lines();
}

}  // namespace kv::rmst
