/*
 * Draws two circuit pictures with pen strokes, then prints them on request and shows them. The
 * small symbol functions share the pen position of the GraphicsScreen: each starts where the
 * stroke before it ended, so the order of calls is the layout, and a changed length shifts what
 * follows until the next absolute point. Texts are placed by row and column, apart from the pen.
 */
#include "networks/dbase.h"

#include <cmath>
#include <string>

#include "base/numbers.h"
#include "shell/application.h"
#include "toolkit/desktop.h"

namespace kv {

namespace {

constexpr Extended kPi = 3.1415925f;

// Both resistors and both capacitors move the pen exactly 40 units along their axis and leave it
// on the wire line (here 10 + 20 + 10, with the 4 down and 4 up cancelling out). The pictures
// count on this to swap one part for another and to close their loops.
void ResistorH(GraphicsScreen& g) {
  g.Draw("R10 BD4 U8 R20 D8 NL20 BU4 R10");
}
void ResistorV(GraphicsScreen& g) {
  g.Draw("D10 NL4 R4 D20 L8 NU20 BR4 D10");
}
void CapacitorH(GraphicsScreen& g) {
  g.Draw("R19 NU6 ND6 BR2 NU6 ND6 R19");
}
void CapacitorV(GraphicsScreen& g) {
  g.Draw("D19 NL6 NR6 BD2 NL6 NR6 D19");
}
// The strokes circle the starting point and the last blind move returns to it, so a dot can be put
// between any two parts without shifting them.
void NodeDot(GraphicsScreen& g) {
  g.Draw("D L U2 R2 D2 G L H U2 E R2 F D2 G BM-1,-2");
}

double HalfPi() {
  return static_cast<double>(kPi / 2.0f);
}
double ThreeHalvesPi() {
  return static_cast<double>(kPi * 3.0f / 2.0f);
}

// Three half circles of radius 4 with centres 8 apart touch each other. Circle leaves the pen at
// the centre, so the closing BD4 steps to the end of the last arc; the whole coil is 40 high.
void CoilRight(GraphicsScreen& g) {
  g.Draw("D8 BD4");
  const GraphicsScreen::Arc right{ThreeHalvesPi(), HalfPi()};
  g.Circle(0, 0, 4, 15, true, right);
  g.Circle(0, 8, 4, 15, true, right);
  g.Circle(0, 8, 4, 15, true, right);
  g.Draw("BD4 D8");
}

// Without leads this coil is 24 high: the centres lie 4, 12 and 20 below the start.
void CoilLeft(GraphicsScreen& g) {
  const GraphicsScreen::Arc left{HalfPi(), ThreeHalvesPi()};
  g.Circle(0, 4, 4, 15, true, left);
  g.Circle(0, 8, 4, 15, true, left);
  g.Circle(0, 8, 4, 15, true, left);
  g.Draw("BD4");
}

// The texts of numbers written after a text.
std::string Fixed4After(Extended x) {
  return GraphicsScreen::NumberAfterText(Fixed4Text(x));
}
std::string NumberAfter(double x) {
  return GraphicsScreen::NumberAfterText(NumberText(x));
}

// The pen stays at the centre, which is why the strokes around a terminal begin or end with a
// blind move of 3, its radius.
void Terminal(GraphicsScreen& g) {
  g.Circle(0, 0, 3, 15, true);
}

}  // namespace

void DrawPhaseShiftersPicture(GraphicsScreen& g, double F, double Rf, double Cf, double Fi) {
  // The value texts first: a value without a text stops the picture before anything is drawn.
  const std::string rf = "Rf=" + Fixed4After(Rf) + "Ом";
  const std::string cf = "Cf=" + NumberAfter(Cf * 1000000) + "мкФ";
  const std::string f = "F=" + NumberAfter(F) + "Гц";
  const std::string fi = "Fi=" + Fixed4After(Fi / kPi * 180) + "град.";

  // The bridge.
  g.PointBackground(80, 98);
  Terminal(g);
  g.Draw("BU3 U25 R80 D10");
  NodeDot(g);
  g.Draw("L40");
  ResistorV(g);
  NodeDot(g);
  ResistorV(g);
  // Steps back to the joint between the two left resistors, from which the output runs across to
  // the joint of the resistor and the capacitor.
  g.Draw("R80 BU80 NL40");
  ResistorV(g);
  NodeDot(g);
  CapacitorV(g);
  g.Draw("BL40");
  NodeDot(g);
  g.Draw("D10 L80 U25 BU3");
  g.Circle(0, 0, 3, 15, true);
  g.Draw("BM+40,-22 R15 BR3");
  Terminal(g);
  g.Circle(44, 0, 3, 15, true);
  g.Draw("BR3 R15");
  g.Text(8, 10, "U1");
  g.Text(8, 20, "U2");
  g.Text(7, 17, "R");
  g.Text(7, 27, rf);
  g.Text(9, 17, "R");
  g.Text(9, 27, cf);
  g.Text(12, 14, f);
  g.Text(13, 14, fi);

  // The centre-tapped winding.
  g.PointBackground(360, 98);
  Terminal(g);
  g.Draw("BU3 U10 R45 D15");
  CoilRight(g);
  g.Draw("D15 L45 U10 BU3");
  Terminal(g);
  g.Draw("BM+53,-10 U24 BM+8,-12");
  CoilLeft(g);
  NodeDot(g);
  CoilLeft(g);
  // The two sides must be equally high: 16 + 24 + 24 + 16 on the winding against 40 + 40 for the
  // resistor and the capacitor, so the bottom wire meets the capacitor's end.
  g.Draw("D16 NR80");
  g.Draw("BU64 U16 R80");
  ResistorV(g);
  CapacitorV(g);
  g.Draw("BM-80,-40 R15 BR3");
  Terminal(g);
  g.Circle(44, 0, 3, 15, true);
  g.Draw("BR3 R15");
  NodeDot(g);
  g.Text(7, 54, "U1/2");
  g.Text(9, 54, "U1/2");
  g.Text(8, 58, "U2");
  g.Text(7, 65, rf);
  g.Text(9, 65, cf);
  g.Text(12, 50, f);
  g.Text(13, 50, fi);
}

void DrawOscillatorsPicture(GraphicsScreen& g, double R, double C, double F1, double F2) {
  // Fractions are dropped, not rounded: 4700.9 shows as 4700. All four texts are made before the
  // first stroke, though each circuit shows only one of the frequencies.
  const std::string r = "R1-R3 =" + NumberAfter(std::floor(R)) + " Ом";
  const std::string c = "C1-C3 =" + NumberAfter(std::floor(C * 1000000000000)) + " пФ";
  const std::string f1 = "F1 =" + NumberAfter(std::floor(F1)) + " Гц";
  const std::string f2 = "F2 =" + NumberAfter(std::floor(F2)) + " Гц";

  for (int type = 1; type <= 2; ++type) {
    const int dx = type == 1 ? 0 : 305;
    // The second circuit is the same drawing with the two kinds of part exchanged.
    auto series = type == 1 ? CapacitorH : ResistorH;
    auto shunt = type == 1 ? ResistorV : CapacitorV;
    g.Point(40 + dx, 100);
    for (int k = 0; k < 3; ++k) {
      series(g);
      NodeDot(g);
    }
    shunt(g);
    // Goes back one section and up to the series line, ready for the next shunt part to the left.
    g.Draw("L40 BU40");
    shunt(g);
    NodeDot(g);
    g.Draw("L40 BU40");
    shunt(g);
    g.Draw("R40 D10 NL6 NR6 BM+60,-50");
    Terminal(g);
    g.Draw("U30 M+60,+30 M-60,+30 U30 L20 BR80 R33");
    g.Circle(3, 0, 3, 15, true);
    g.Draw("BL18");
    NodeDot(g);
    // Closes the feedback loop: the dot is 218 units right of the starting point and on its level,
    // so 40 up, 218 left and 40 down end exactly at the first series part.
    g.Draw("U40 L218 D40");
    const int col = type == 1 ? 6 : 44;
    g.Text(2, col, type == 1 ? "Тип I" : "Тип II");
    g.Text(12, col, r);
    g.Text(13, col, c);
    g.Text(14, col, type == 1 ? f1 : f2);
  }
}

}  // namespace kv

namespace kv {

namespace {

// Sends the picture to the printer. A printer that fails is told; the picture is shown anyway.
void PrintPicture(Application& app, const GraphicsScreen& g) {
  Printer& printer = app.services().printer();
  if (printer.PrintPicture(g) != 0) app.desktop().MessageBox(printer.Trouble(), BoxType::kOk, "Ошибка!");
}

void ShowFrame(Application& app, const GraphicsScreen& g, int16_t PrintFlag) {
  // Only -1 prints; 1 does not. Printing comes first because ShowPicture holds the screen until a
  // key is pressed.
  if (PrintFlag == -1) PrintPicture(app, g);
  app.desktop().ShowPicture(g);
}

}  // namespace

void DrawPhaseShifters(Application& app, double F, double Rf, double Cf, double Fi, int16_t PrintFlag) {
  GraphicsScreen g;
  // A RunError from the drawing leaves here, before anything is printed or shown.
  DrawPhaseShiftersPicture(g, F, Rf, Cf, Fi);
  ShowFrame(app, g, PrintFlag);
}

void DrawOscillators(Application& app, double R, double C, double F1, double F2, int16_t PrintFlag) {
  GraphicsScreen g;
  DrawOscillatorsPicture(g, R, C, F1, F2);
  ShowFrame(app, g, PrintFlag);
}

}  // namespace kv
