// The arithmetic and the fixed-column texts of the mains transformer design: standard plates, the number
// texts cut to their fields, the winding lines of the list and the printed report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/numbers.h"

namespace kv::rmst {

// A standard Ш plate: tongue width a, window width b and height h in mm, current density j in A/mm².
struct Plate {
  int16_t a = 0;
  int16_t b = 0;
  float h = 0;
  Fixed4 j;
};

// The plate for tongue width a: the next standard width at or above a (below 2 it is 2); above 40 mm no
// window sizes are known and the density is 2.5 A/mm².
Plate StandardPlate(int16_t a);

// The first `width` characters of a number's text (leading blank included), right-aligned in `width`:
// decimals that do not fit are cut off. A whole part that does not fit loses the blank first;
// RunError(kOverflow) when it still does not fit.
std::string FirstOf(const std::string& number_text, int width);
// A number's text right-aligned in `width` (the last `width` characters of as many blanks followed by
// it). Where that would cut digits, the text loses its leading blank and then the decimals that do not
// fit; RunError(kOverflow) when the whole part does not fit.
std::string RightOf(const std::string& number_text, int width);
// A typed text right-aligned in `width`: as typed when it fits (blanks in front may go), else the
// shortest text of its value when that fits; nothing when neither does.
std::optional<std::string> FitTyped(const std::string& typed, int width);

// The first 6 characters of the number text of x, right-aligned in 6 (as FirstOf).
std::string SizeText(Fixed4 x);
std::string SizeText(int16_t x);
inline std::string PowerText(Fixed4 x) {
  return SizeText(x);
}
// Number texts with the leading blank of a value that is not negative.
std::string BlankText(Fixed4 x);
std::string BlankText(double x);
std::string BlankText(float x);

// Winding lines: 32 characters in fixed columns (1-based) - number 1-2, voltage 4-8 " В " current
// 12-15 " А ", turns 19-24, diameter 26-32.
inline constexpr int kLineFixed = 18;  // number, voltage and current; the rest is rewritten
// A new line: the number right-aligned in 2 (the last two digits), the texts already fitted to 5 and 4
// characters, turns and diameter blank.
std::string WindingLine(int number, const std::string& volts5, const std::string& amps4);
// The line with its number replaced (right-aligned in 2).
std::string Renumbered(const std::string& line, int number);
// The line with new turns (6 characters) and diameter (7) after its first 18 characters.
std::string WithResults(const std::string& line, const std::string& turns6, const std::string& diameter7);
// The number in columns `from` to `to` (1-based, inclusive) of a line, as ReadNumber reads it.
double Column(const std::string& line, int from, int to);

// The primary's current and diameter as shown before anything is computed.
inline constexpr const char* kNoCurrent = "         ";
inline constexpr const char* kNoDiameter = "     мм";

// What the results of a design are computed from.
struct DesignValues {
  double primary_volts = 0;             // the primary voltage as typed
  double induction = 0;                 // B in gauss, as typed
  Fixed4 power{};                       // DesignPower
  Fixed4 density{};                     // CurrentDensity, A/mm²
  int16_t core_area = 0;                // S, mm²
  int16_t window_width = 0;             // b, mm
  float window_height = 0;              // h, mm
  Fixed4 primary_wire{};                // d1 of the design before: kept without a current density
  std::vector<std::string> windings{};  // the list's lines
  bool operator==(const DesignValues&) const = default;
};

// The results with the texts they are shown in: the primary's current, turns and wire, the area of the
// core window, the turns and wire of every winding, the copper area and the fill of the window.
struct DesignResults {
  std::string primary_current = kNoCurrent;  // A
  std::string primary_turns;
  std::string primary_diameter = kNoDiameter;  // mm
  std::string window_area;                     // cm²
  std::string copper_area;                     // cm²
  std::string fill;                            // %
  std::vector<std::string> windings;           // the lines with their turns and diameters
  Fixed4 turns_per_volt;
  Fixed4 primary_wire;     // d1
  Fixed4 wire, insulated;  // the bare and insulated diameter of the last winding
  Fixed4 copper;           // CopperArea, mm²
};

// The results of the design. Where one result follows from another, it follows from that result as
// its text shows it (cut to its columns), as a reader of the window would compute it: the primary wire
// from the current shown, the primary's copper from its diameter and turns shown, each winding's copper
// from the turns in its line, the fill from the two areas shown. RunError(kOverflow) for a result
// beyond what can be held or shown.
DesignResults Results(const DesignValues& v);

// The report on the printer.
struct Report {
  Fixed4 power;                // DesignPower
  Fixed4 density;              // CurrentDensity
  std::string heading;         // the secondaries' heading
  std::string primary_number;  // "1"
  std::string primary_volts;   // the text of the primary voltage field
  std::string primary_amps;    // the primary's current, turns and diameter as shown
  std::string primary_turns;
  std::string primary_diameter;
  std::vector<std::string> windings;  // the list's lines
  std::string induction;              // the text of the induction field
  int16_t tongue = 0;                 // TongueWidth
  std::string stack;                  // the text of the stack field
  int16_t window_width = 0;
  float window_height = 0;
  std::string window_area, copper_area, fill;  // the fill of the window as shown
};
// The lines of the report as printed, in UTF-8; a field that runs past the column of the next one puts
// that on a line of its own.
std::vector<std::string> ReportLines(const Report& r);

}  // namespace kv::rmst
