/*
 * Keeps the diameter series and the brand coefficients as compile-time constants and derives a
 * wire's quantities from them. BrandDiameters cuts a brand's run out of the series, and FindWire
 * walks that run. WireQuantities calculates in Fixed4 while FindWire takes the coefficients
 * through single precision, so their diameters over insulation need not agree in the last decimal.
 */
#include "reference/wires.h"

namespace kv {

namespace {

// A decimal written in the table ("1.045", ".02") as its exact four-decimal value, at compile time.
consteval Fixed4 Dec(std::string_view text) {
  // Counts ten-thousandths: "1.045" gives 1045 with three decimals and is padded to 10450, ".02"
  // gives 200 and "1" gives 10000.
  int64_t raw = 0;
  int decimals = -1;
  for (char ch : text) {
    if (ch == '.') {
      // A throw reached in a consteval function is a compile error, so a mistyped number stops the
      // build.
      if (decimals >= 0) throw "two points";
      decimals = 0;
      continue;
    }
    if (ch < '0' || ch > '9') throw "not a digit";
    if (decimals >= 4) throw "more than four decimals";
    raw = raw * 10 + (ch - '0');
    if (decimals >= 0) ++decimals;
  }
  for (int i = decimals < 0 ? 0 : decimals; i < 4; ++i) raw *= 10;
  return Fixed4::FromRaw(raw);
}

// Single-precision π of the cross-section.
constexpr float kPi = 3.1415925f;
// Resistivity of copper, Ω·mm²/m.
constexpr double kResistivity = 0.0176;
// The search's tolerance: 5 % of the wanted diameter, the factor in single precision.
constexpr float kTolerance = 0.05f;

// A brand coefficient as the search holds it, in single precision.
float Single(Fixed4 x) {
  return static_cast<float>(x.ToExtended());
}

}  // namespace

// Brands refer to this series by position, so an inserted diameter shifts First or Count of the
// brands around it. FindWire relies on the ascending order.
constexpr std::array<Fixed4, kWireDiameterCount> WireDiameters{
    Dec(".02"),  Dec(".025"), Dec(".03"),  Dec(".04"),  Dec(".05"),  Dec(".06"),  Dec(".07"),  Dec(".08"),
    Dec(".09"),  Dec(".1"),   Dec(".11"),  Dec(".12"),  Dec(".13"),  Dec(".14"),  Dec(".15"),  Dec(".16"),
    Dec(".17"),  Dec(".18"),  Dec(".19"),  Dec(".2"),   Dec(".21"),  Dec(".23"),  Dec(".25"),  Dec(".27"),
    Dec(".29"),  Dec(".31"),  Dec(".33"),  Dec(".35"),  Dec(".38"),  Dec(".41"),  Dec(".44"),  Dec(".47"),
    Dec(".49"),  Dec(".51"),  Dec(".53"),  Dec(".55"),  Dec(".57"),  Dec(".59"),  Dec(".62"),  Dec(".64"),
    Dec(".67"),  Dec(".69"),  Dec(".72"),  Dec(".74"),  Dec(".77"),  Dec(".8"),   Dec(".83"),  Dec(".86"),
    Dec(".9"),   Dec(".93"),  Dec(".96"),  Dec("1"),    Dec("1.04"), Dec("1.08"), Dec("1.12"), Dec("1.16"),
    Dec("1.2"),  Dec("1.25"), Dec("1.3"),  Dec("1.35"), Dec("1.4"),  Dec("1.45"), Dec("1.5"),  Dec("1.56"),
    Dec("1.62"), Dec("1.68"), Dec("1.74"), Dec("1.81"), Dec("1.88"), Dec("1.95"), Dec("2.02"), Dec("2.1"),
    Dec("2.26"), Dec("2.44"),
};

// First 5 and Count 60 cover indexes 4 to 63, that is .05 to 1.56 mm.
constexpr std::array<WireBrand, kWireBrandCount> WireBrands{{
    {"ПЭЛ", 1, 74, Dec("1.05"), Dec(".015"), Dec("902.5"), Dec(".13")},
    {"ПЭЛШО", 5, 60, Dec("1.06"), Dec(".074"), Dec("920"), Dec("1.8")},
    {"ПЭВ-1", 1, 74, Dec("1.045"), Dec(".014"), Dec("904.5"), Dec(".17")},
    {"ПЭВ-2", 5, 70, Dec("1.06"), Dec(".024"), Dec("904.5"), Dec(".27")},
    {"ПЭЛБО", 29, 44, Dec("1.035"), Dec(".167"), Dec("920"), Dec("10.8")},
    {"ПБО", 29, 44, Dec("1.025"), Dec(".12"), Dec("911"), Dec("8.2")},
    {"ПБД", 29, 46, Dec("1.065"), Dec(".2"), Dec("919"), Dec("19")},
}};

// Every run lies inside the series.
static_assert([] {
  for (const WireBrand& b : WireBrands)
    if (b.First < 1 || b.Count < 1 || b.First - 1 + b.Count > kWireDiameterCount) return false;
  return true;
}());

std::span<const Fixed4> BrandDiameters(int brand) {
  if (brand < 0 || brand >= kWireBrandCount) return {};
  const WireBrand& b = WireBrands[static_cast<size_t>(brand)];
  // subspan does not check its range; the assertion on WireBrands keeps it inside the array.
  return std::span<const Fixed4>(WireDiameters)
      .subspan(static_cast<size_t>(b.First - 1), static_cast<size_t>(b.Count));
}

WireData WireQuantities(const WireBrand& brand, Fixed4 d) {
  WireData w;
  w.d = d;
  w.Dins = brand.A * d + brand.B;
  // d·d is rounded to four decimals before π is applied.
  w.S = Fixed4::FromDouble(Extended(kPi) * (d * d).ToExtended() / 4);
  w.I = w.S * Fixed4::FromInt(2);
  // Divides by the rounded cross-section: for d = .02, S is 0.0003 and R becomes 58.6667, where
  // the unrounded area would give about 56.
  w.R = Fixed4::FromDouble(Extended(kResistivity) / w.S.ToExtended());
  w.W = brand.C * w.S + brand.D;
  return w;
}

FoundWire FindWire(int brand, Fixed4 target) {
  FoundWire none;
  if (brand < 0 || brand >= kWireBrandCount || target <= Fixed4()) return none;
  const WireBrand& b = WireBrands[static_cast<size_t>(brand)];
  const Extended a = Single(b.A), offset = Single(b.B);
  const Fixed4 tolerance = Fixed4::FromDouble(target.ToExtended() * Extended(kTolerance));
  for (Fixed4 d : BrandDiameters(brand)) {
    const Fixed4 dins = Fixed4::FromDouble(a * d.ToExtended() + offset);
    const Fixed4 diff = dins - target;
    // For brand 0 and a target of 0.5 the tolerance is 0.025. The wire .44 gives 0.477, off by
    // 0.023, and is returned, although .47 with 0.5085 would be closer.
    if ((diff < Fixed4() ? -diff : diff) < tolerance) return FoundWire{true, d, dins};
  }
  return none;
}

}  // namespace kv
