// The winding-wire catalogue: the series of bare copper diameters, the seven wire brands with their
// coefficients, the derived quantities of one wire and the search for a wire of a wanted outer diameter.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "base/numbers.h"

namespace kv {

inline constexpr int kWireDiameterCount = 74;
inline constexpr int kWireBrandCount = 7;

// Bare copper diameters in mm, ascending; position 1 of the series is WireDiameters[0].
extern const std::array<Fixed4, kWireDiameterCount> WireDiameters;

// A brand exists in the Count consecutive diameters of the series that begin at position First
// (1-based). The diameter over insulation is A·d + B, the weight of 100 m is C·S + D.
struct WireBrand {
  std::string_view name;
  int First;
  int Count;
  Fixed4 A, B, C, D;
};

// By brand index: 0 "ПЭЛ", 1 "ПЭЛШО", 2 "ПЭВ-1", 3 "ПЭВ-2", 4 "ПЭЛБО", 5 "ПБО", 6 "ПБД".
extern const std::array<WireBrand, kWireBrandCount> WireBrands;

// The diameters of a brand, ascending; empty for an index outside 0..6.
std::span<const Fixed4> BrandDiameters(int brand);

// What the wire table shows of one wire, all in four exact decimals.
struct WireData {
  Fixed4 d;     // bare diameter, mm
  Fixed4 Dins;  // diameter over insulation, mm
  Fixed4 S;     // copper cross-section, mm²
  Fixed4 I;     // permissible current at 2 A/mm², A
  Fixed4 R;     // resistance of 1 m at 20 °C, Ω
  Fixed4 W;     // weight of 100 m, g
};

// The derived quantities of a wire of bare diameter d of the brand. RunError(kOverflow) for a diameter
// whose cross-section is 0 (none of the series).
WireData WireQuantities(const WireBrand& brand, Fixed4 d);

struct FoundWire {
  bool found = false;
  Fixed4 d;     // bare diameter; 0 when not found
  Fixed4 Dins;  // diameter over insulation; 0 when not found
};

// The first wire of the brand, in ascending order, whose diameter over insulation lies within 5 % of
// `target` (strictly); a later, closer wire does not win. Not found for a target not above 0 and for a
// brand index outside 0..6.
FoundWire FindWire(int brand, Fixed4 target);

}  // namespace kv
