// The page's front end without a browser: its keys, its pixels, and whole runs against a fake page.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "support/fresh_directory.h"
#include "toolkit/event_source.h"
#include "toolkit/font.h"
#include "toolkit/picture_image.h"
#include "web/browser_keys.h"
#include "web/page_frame.h"
#include "web/page_host.h"
#include "web/page_input.h"

namespace kv::testing {
namespace {

// ---- Keys ----

struct KeyCase {
  // Shown by SCOPED_TRACE when a case fails, since the loop would otherwise not tell which row it
  // was.
  const char* what;
  // The character or key name the layout produces, in UTF-8. The next field is the physical key,
  // so "з" comes with "KeyP" and "р" with "KeyH".
  const char* key;
  const char* code;
  int modifiers;
  // nullopt means that the key must give the program no input at all.
  std::optional<KeyInput> want;
};

// Works on its own copy and adds to the mask, so the key code and character from KeyFromChar stay
// as they were.
KeyInput Alt(KeyInput k) {
  k.shift |= kAltMask;
  return k;
}

// Runs each row through BrowserKey. The Alt rows fix the order of choice: a letter the menus know
// is used as typed, while "ψ" or "˙" falls back to the physical key, so KeyH gives h. Ctrl with
// Alt together is AltGr and gives the bare character, with no mask.
TEST(BrowserKeys, AreTheKeysTheTerminalSends) {
  // Function keys count up from kF1, so F4 is kF1 + 3 and F10 is kF1 + 9. Enter, Esc and the blank
  // also carry a character (13, 27, U' '), while Tab carries 0.
  const KeyCase cases[] = {
      {"Enter", "Enter", "Enter", 0, KeyInput{key::kEnter, 13, 0}},
      {"Shift+Tab", "Tab", "Tab", kBrowserShift, KeyInput{key::kTab, 0, kShiftMask}},
      {"Ctrl+F4", "F4", "F4", kBrowserCtrl, KeyInput{key::kF1 + 3, 0, kCtrlMask}},
      {"F10", "F10", "F10", 0, KeyInput{key::kF1 + 9, 0, 0}},
      {"Esc", "Escape", "Escape", 0, KeyInput{key::kEsc, 27, 0}},
      {"a digit", "5", "Digit5", 0, KeyFromChar(U'5')},
      {"a Cyrillic letter", "з", "KeyP", 0, KeyFromChar(U'з')},
      {"a capital", "Z", "KeyZ", kBrowserShift, KeyFromChar(U'Z')},
      {"the blank", " ", "Space", 0, KeyInput{key::kSpace, U' ', 0}},
      {"Alt with the Russian layout's letter", "р", "KeyH", kBrowserAlt, Alt(KeyFromChar(U'р'))},
      {"Alt with the Latin letter", "h", "KeyH", kBrowserAlt, Alt(KeyFromChar(U'h'))},
      {"Alt with a letter no menu knows", "ψ", "KeyH", kBrowserAlt, Alt(KeyFromChar(U'h'))},
      {"Option+H of a Mac", "˙", "KeyH", kBrowserAlt, Alt(KeyFromChar(U'h'))},
      {"Alt+>", ">", "Period", kBrowserAlt | kBrowserShift, Alt(KeyFromChar(U'>'))},
      {"Ctrl+Insert", "Insert", "Insert", kBrowserCtrl, KeyInput{key::kInsert, 0, kCtrlMask}},
      {"AltGr", "@", "KeyQ", kBrowserCtrl | kBrowserAlt, KeyFromChar(U'@')},
      // The browser's own.
      {"Ctrl+V", "v", "KeyV", kBrowserCtrl, std::nullopt},
      {"Ctrl+V in the Russian layout", "м", "KeyV", kBrowserCtrl, std::nullopt},
      {"Ctrl+C", "c", "KeyC", kBrowserCtrl, std::nullopt},
      {"Ctrl+R", "r", "KeyR", kBrowserCtrl, std::nullopt},
      {"Ctrl+Shift+I", "I", "KeyI", kBrowserCtrl | kBrowserShift, std::nullopt},
      {"Shift+Insert", "Insert", "Insert", kBrowserShift, std::nullopt},
      {"Meta", "a", "KeyA", kBrowserMeta, std::nullopt},
      {"a lone modifier", "Shift", "ShiftLeft", kBrowserShift, std::nullopt},
      {"a dead key", "Dead", "Quote", 0, std::nullopt},
      {"a key without a name", "Unidentified", "", 0, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BrowserKey(c.key, c.code, c.modifiers), c.want);
  }
}

// A character that types normally gives the same key as KeyFromChar, and a control character gives
// an empty result, so a pasted line break can't act as Enter.
TEST(BrowserKeys, APasteTypesItsCharactersWithoutLineBreaks) {
  EXPECT_EQ(PastedKey(U'4'), KeyFromChar(U'4'));
  EXPECT_EQ(PastedKey(U'ж'), KeyFromChar(U'ж'));
  // 0x7F and 0x85 lie outside the usual range below 0x20, so a check for that range alone would
  // let them through. The braces make them char32_t, as the list needs a single type.
  for (char32_t control : {U'\r', U'\n', U'\t', char32_t{0x7F}, char32_t{0x85}})
    EXPECT_FALSE(PastedKey(control));
}

// Checks the decision to keep a key from the browser, which depends on the place as well as on the
// key: Backspace is taken in a field but not outside one, and F2 on a picture but not without one.
TEST(BrowserKeys, OnlyTheProgramsKeysAreTakenFromTheBrowser) {
  KeyPlace bare;
  // Stands in for the menus, which here know only h and р. Set before the copies below, so that
  // all four places share it.
  bare.uses_alt = [](char32_t ch) { return ch == U'h' || ch == U'р'; };
  KeyPlace field = bare;
  field.text_field = true;
  KeyPlace picture = bare;
  picture.picture = true;
  // With keys still queued the place may change before this one is handled, so F2 and Alt+D are
  // taken here though the bare place refuses them. F5 is refused in both.
  KeyPlace behind = bare;
  behind.behind = true;
  const struct {
    const char* what;
    const char* key;
    const char* code;
    int modifiers;
    // Refers to one of the four places above, which live as long as the table.
    const KeyPlace& where;
    bool taken;
  } cases[] = {
      {"F1", "F1", "F1", 0, bare, true},
      {"F10", "F10", "F10", 0, bare, true},
      {"Ctrl+F4", "F4", "F4", kBrowserCtrl, bare, true},
      {"Ctrl+F10", "F10", "F10", kBrowserCtrl, bare, true},
      {"Enter", "Enter", "Enter", 0, bare, true},
      {"Shift+Tab", "Tab", "Tab", kBrowserShift, bare, true},
      {"PgUp", "PageUp", "PageUp", 0, bare, true},
      {"a character", "5", "Digit5", 0, bare, true},
      {"AltGr", "@", "KeyQ", kBrowserCtrl | kBrowserAlt, bare, true},
      {"Ctrl+Insert", "Insert", "Insert", kBrowserCtrl, bare, true},
      {"Alt with a menu's letter", "h", "KeyH", kBrowserAlt, bare, true},
      {"Alt with a menu's letter on the Russian layout", "р", "KeyH", kBrowserAlt, bare, true},
      {"F2 on a picture", "F2", "F2", 0, picture, true},
      {"Backspace in a field", "Backspace", "Backspace", 0, field, true},
      {"Insert in a field", "Insert", "Insert", 0, field, true},
      // Keys queued before it: the program may yet use them.
      {"F2 behind other keys", "F2", "F2", 0, behind, true},
      {"Alt+D behind other keys", "d", "KeyD", kBrowserAlt, behind, true},
      // The browser's.
      {"F2 without a picture", "F2", "F2", 0, bare, false},
      {"F3", "F3", "F3", 0, bare, false},
      {"F5", "F5", "F5", 0, bare, false},
      {"F11", "F11", "F11", 0, bare, false},
      {"F12", "F12", "F12", 0, bare, false},
      {"F5 behind other keys", "F5", "F5", 0, behind, false},
      {"Ctrl+F3", "F3", "F3", kBrowserCtrl, bare, false},
      {"Ctrl+F11", "F11", "F11", kBrowserCtrl, bare, false},
      {"Shift+F10", "F10", "F10", kBrowserShift, bare, false},
      {"Alt+F4", "F4", "F4", kBrowserAlt, bare, false},
      {"Alt with a letter nothing uses", "d", "KeyD", kBrowserAlt, bare, false},
      {"Alt+Left", "ArrowLeft", "ArrowLeft", kBrowserAlt, bare, false},
      {"Ctrl+Tab", "Tab", "Tab", kBrowserCtrl, bare, false},
      {"Ctrl+PgDn", "PageDown", "PageDown", kBrowserCtrl, bare, false},
      {"Backspace outside a field", "Backspace", "Backspace", 0, bare, false},
      {"Ctrl+V", "v", "KeyV", kBrowserCtrl, bare, false},
      {"Shift+Insert", "Insert", "Insert", kBrowserShift, field, false},
      {"a lone Alt", "Alt", "AltLeft", kBrowserAlt, bare, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TakenFromBrowser(c.key, c.code, c.modifiers, c.where), c.taken);
  }
}

// ---- Pixels ----

Rgb PixelAt(const PageFrame& f, int x, int y) {
  // Rows follow each other without padding, four bytes to a pixel. Pixel (639, 399) of a 640-wide
  // frame starts at (399 * 640 + 639) * 4 = 1023996. The cast makes the product a size_t from the
  // start, and the fourth byte is not compared.
  const uint8_t* p = f.pixels() + (static_cast<size_t>(y) * f.width() + x) * 4;
  return {p[0], p[1], p[2]};
}

// Lets the pixel checks compare colours inside EXPECT_TRUE. A failure there prints the expression
// but not the two colours.
bool operator==(const Rgb& a, const Rgb& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The returned rectangle is the area that was repainted: the whole 640 by 400 at first, nothing
// for an unchanged screen, then a single cell.
TEST(PageFrame, PaintsOnlyTheCellsThatChanged) {
  PageFrame frame;
  CellScreen screen;
  screen.Clear(1);
  PixelRect all = frame.PaintScreen(screen);
  EXPECT_EQ(all.x, 0);
  EXPECT_EQ(all.y, 0);
  EXPECT_EQ(all.w, 640);
  EXPECT_EQ(all.h, 400);
  EXPECT_TRUE(PixelAt(frame, 639, 399) == kScreenPalette[1]);
  // Empty because the frame remembers the cells it painted last and finds no difference.
  EXPECT_TRUE(frame.PaintScreen(screen).empty());

  // Row 3, column 10 with cells of 8 by 16 pixels puts the corner at x = 10 * 8 = 80 and y = 3 *
  // 16 = 48.
  screen.Put(3, 10, U'█', 14, 1);
  PixelRect one = frame.PaintScreen(screen);
  EXPECT_EQ(one.x, 80);
  EXPECT_EQ(one.y, 48);
  EXPECT_EQ(one.w, 8);
  EXPECT_EQ(one.h, 16);
  // The glyph's dots in the text colour, the rest in the background.
  const GlyphRows& glyph = Glyph(U'█');
  // The top bit of a glyph row is its leftmost dot: x = 0 tests 0x80 and x = 7 tests 0x01.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_TRUE(PixelAt(frame, 80 + x, 48 + y) == kScreenPalette[(glyph[y] & (0x80 >> x)) ? 14 : 1]);
}

TEST(PageFrame, TheCaretIsTheCellsBottomRowsAndMovesWithTheCursor) {
  PageFrame frame;
  CellScreen screen;
  // A blank has no dots of its own, so any pixel in colour 15 within this cell must come from the
  // caret.
  screen.Put(5, 5, U' ', 15, 0);
  screen.cursor_visible = true;
  screen.cursor_row = 5;
  screen.cursor_col = 5;
  frame.PaintScreen(screen);
  // The cell in row 5 starts at y = 5 * 16 = 80. Its last pixel row is the caret's, while row 13
  // must still show the background.
  EXPECT_TRUE(PixelAt(frame, 40, 80 + 15) == kScreenPalette[15]);
  EXPECT_TRUE(PixelAt(frame, 40, 80 + 13) == kScreenPalette[0]);
  screen.cursor_col = 6;
  // The rectangle has to cover the cell the caret left as well as the one it entered: columns 5
  // and 6 give x = 40 and a width of 16. Without the old cell a second caret would stay on the
  // page.
  PixelRect moved = frame.PaintScreen(screen);
  EXPECT_EQ(moved.x, 40);
  EXPECT_EQ(moved.w, 16);
  EXPECT_TRUE(PixelAt(frame, 40, 80 + 15) == kScreenPalette[0]);
}

TEST(PageFrame, APictureIsItsPixelsAndTheScreenComesBackWhole) {
  PageFrame frame;
  CellScreen screen;
  // Painted once beforehand, so that the full repaint at the end can't be put down to a first
  // paint.
  frame.PaintScreen(screen);
  GraphicsScreen picture;
  // Row 479 lies below the 400 rows of the text screen, so the line needs the taller frame.
  picture.Line(0, 479, 639, 479, 15);
  PixelRect shown = frame.PaintPicture(picture);
  EXPECT_EQ(shown.h, 480);
  EXPECT_EQ(frame.height(), 480);
  EXPECT_TRUE(frame.showing_picture());
  const std::vector<uint8_t> rgba = PictureRgba(picture, PictureInk::kScreen);
  // Compares every byte with the picture's own conversion, over the length of that conversion.
  EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), frame.pixels()));
  EXPECT_TRUE(frame.PaintPicture(picture).empty());
  // The cells are the same as at the first paint, yet all 400 rows come back, because the picture
  // has overwritten them.
  EXPECT_EQ(frame.PaintScreen(screen).h, 400);
  EXPECT_FALSE(frame.showing_picture());
}

// ---- Whole runs against a fake page ----

class FakePage : public PageHost {
 public:
  // Input still to come, oldest first. Tests fill it before the run, and Wait takes from the
  // front.
  std::deque<PageEvent> events;
  int shown = 0, painted = 0, bells = 0, pictures_numbered = 0, ended = 0;
  std::vector<std::string> copied, statuses, printed_texts, downloads;
  std::vector<std::vector<uint8_t>> downloaded, printed_pictures;
  // File name to the bytes last handed over. An emptied file keeps its entry, with an empty
  // string.
  std::map<std::string, std::string> kept;
  // Called when the page runs out of input.
  std::function<void()> at_end;

  void Key(const std::string& key, const std::string& code = "", int modifiers = 0) {
    PageEvent e;
    e.type = PageEvent::Type::kKey;
    e.key = key;
    e.code = code;
    e.modifiers = modifiers;
    events.push_back(e);
  }
  // Makes one key event for each code point, with no physical key and no modifiers. Alt keys need
  // Key instead, with the code given.
  void Type(const std::u32string& text) {
    for (char32_t ch : text) Key(ToUtf8(std::u32string(1, ch)));
  }
  // A press and a release in the same cell. Row and column count text cells, not pixels.
  void Click(int row, int col) {
    for (PageEvent::Mouse m : {PageEvent::Mouse::kPress, PageEvent::Mouse::kRelease}) {
      PageEvent e;
      e.type = PageEvent::Type::kMouse;
      e.mouse = m;
      e.row = row;
      e.col = col;
      events.push_back(e);
    }
  }
  // The whole text travels as one event in the key field; splitting it into characters is left to
  // the program.
  void Paste(const std::string& text) {
    PageEvent e;
    e.type = PageEvent::Type::kPaste;
    e.key = text;
    events.push_back(e);
  }
  void Restart() {
    PageEvent e;
    e.type = PageEvent::Type::kRestart;
    events.push_back(e);
  }

  void Show(const uint8_t*, int, int, int, int, int, int) override { ++shown; }
  void Paint() override { ++painted; }
  bool Pending() override { return !events.empty(); }
  // An empty queue first gives at_end a chance to look at the program or add input, so the queue
  // is tested again afterwards. If it is still empty, the exception ends the run; the tests don't
  // catch it, so the program's Run has to.
  PageEvent Wait() override {
    if (events.empty() && at_end) at_end();  // which may give more input
    if (events.empty()) throw InputExhausted{};
    // Copied before pop_front, which destroys the element that front refers to.
    PageEvent e = events.front();
    events.pop_front();
    return e;
  }
  void Bell() override { ++bells; }
  bool DecimalComma() override { return false; }
  void CopyToClipboard(const std::string& utf8) override { copied.push_back(utf8); }
  void Status(const std::string& utf8) override { statuses.push_back(utf8); }
  void DownloadPicture(const std::string& name, const std::vector<uint8_t>& rgba) override {
    downloads.push_back(name);
    downloaded.push_back(rgba);
  }
  // Counts before returning, so the first picture is number 1 and its file picture-0001.png.
  int NextPictureNumber() override { return ++pictures_numbered; }
  void PrintText(const std::string& lines) override { printed_texts.push_back(lines); }
  void PrintPicture(const std::vector<uint8_t>& rgba) override { printed_pictures.push_back(rgba); }
  // Replaces what was kept under the name, so a test sees only the latest bytes.
  void KeepFile(const std::string& name, const std::string& bytes) override { kept[name] = bytes; }
  void Ended() override { ++ended; }
};

using Json = nlohmann::json;

// The text of a control in a state.
std::string TextOf(const Json& state, const std::string& form, const std::string& name, int index) {
  // Several controls may share a name, as Text1 does, so the index is needed to tell them apart.
  // The state must have its "windows" list: the const lookup doesn't allow for a missing key.
  for (const auto& w : state["windows"])
    if (w["form"] == form)
      for (const auto& c : w["controls"])
        if (c["name"] == name && c["index"] == index) return c["text"];
  // A text no field is expected to hold, so a wrong form or control name shows up in the failed
  // comparison.
  return "<missing>";
}

// The page is declared before the program because members are built in that order and the program
// is given the page. It is also destroyed after it.
struct PageRun {
  FakePage page;
  PageProgram program{page};
  Json state;  // at the end of the input
  // Takes the state while the program is still waiting for input, just before the run is stopped.
  // It overwrites at_end, so a test with a callback of its own calls program.Run() directly.
  void Run() {
    page.at_end = [this] { state = Json::parse(program.State()); };
    program.Run();
  }
};

const int kAlt = kBrowserAlt;

// The expected 8 and 2 agree with the typed 4 and 16, as 8 / 2 = 4 and 8 * 2 = 16. The copied "16"
// also shows that the paste left no line break in the field.
TEST(PageProgram, OhmsLawFromKeysTypedInThePage) {
  PageRun run;
  run.page.Key("р", "KeyH", kAlt);
  run.page.Type(U"з");
  run.page.Key("Enter", "Enter");
  run.page.Type(U"4");
  run.page.Key("Enter", "Enter");
  // A paste types as the keys would; its line break is dropped.
  run.page.Paste("16\r\n");
  // Ctrl+Insert copies the focused field.
  run.page.Key("Insert", "Insert", kBrowserCtrl);
  run.Run();
  EXPECT_EQ(TextOf(run.state, "Z_O_I_M", "Text1", 0), "8");
  EXPECT_EQ(TextOf(run.state, "Z_O_I_M", "Text1", 1), "2");
  EXPECT_EQ(run.page.copied, std::vector<std::string>{"16"});
  EXPECT_GT(run.page.shown, 0);
}

// F2 is pressed twice: the second download, numbered 0002, is possible only if the picture is
// still up after the first.
TEST(PageProgram, F2DownloadsTheNumberedPictureWhichStays) {
  PageRun run;
  run.page.Key("ч", "KeyX", kAlt);
  run.page.Type(U"р1000");
  run.page.Key("Enter", "Enter");
  run.page.Type(U"1000");
  run.page.Key("Enter", "Enter");
  run.page.Type(U".1");
  run.page.Key("Tab", "Tab");
  run.page.Key("Tab", "Tab");
  run.page.Key("Enter", "Enter");
  run.page.Key("F2", "F2");
  run.page.Key("F2", "F2");
  run.Run();
  ASSERT_FALSE(run.state["picture"].is_null());
  EXPECT_EQ(run.page.downloads, (std::vector<std::string>{"picture-0001.png", "picture-0002.png"}));
  // Stops the test here on a wrong count, as the next line reads the first element.
  ASSERT_EQ(run.page.downloaded.size(), 2u);
  // Four bytes for each of 640 by 480 pixels, 1228800 in all.
  EXPECT_EQ(run.page.downloaded[0].size(), 640u * 480 * 4);
  EXPECT_EQ(run.page.statuses.back(), "Рисунок сохранён в picture-0002.png.");
  EXPECT_TRUE(run.program.frame().showing_picture());
}

// Where the run is when a key comes: the menu's letters, an open menu, a field, a picture, the windows open.
TEST(PageProgram, ThePlaceOfAKeyIsWhereTheRunIs) {
  struct Seen {
    bool h = false, d = false, picture = false, field = false;
    int windows = 0;
  };
  // Gives every set of keys a fresh run and asks for the place once the keys are used up. The
  // callback adds no input, so the run then stops and the answers are returned.
  const auto seen_after = [](const std::function<void(FakePage&)>& keys) {
    PageRun run;
    keys(run.page);
    Seen seen;
    run.page.at_end = [&] {
      const KeyPlace place = run.program.Place(false);
      seen = {place.uses_alt(U'h'), place.uses_alt(U'd'), place.picture, place.text_field,
              run.program.WindowsOpen()};
    };
    run.program.Run();
    return seen;
  };
  // With no keys pressed, h is a menu letter and d is not. The count of open windows leaves out
  // the main one, so it starts at 0.
  const Seen bare = seen_after([](FakePage&) {});
  EXPECT_TRUE(bare.h);
  EXPECT_FALSE(bare.d);
  EXPECT_FALSE(bare.field);
  EXPECT_EQ(bare.windows, 0);
  const Seen menu = seen_after([](FakePage& p) { p.Key("F10", "F10"); });
  EXPECT_TRUE(menu.d);  // any Alt key closes an open menu
  const Seen ohms_law = seen_after([](FakePage& p) {
    p.Key("р", "KeyH", kAlt);
    p.Type(U"з");
    p.Key("Enter", "Enter");  // into the first field
  });
  EXPECT_TRUE(ohms_law.field);
  EXPECT_FALSE(ohms_law.d);
  EXPECT_EQ(ohms_law.windows, 1);
  const Seen picture = seen_after([](FakePage& p) {
    p.Key("ч", "KeyX", kAlt);
    p.Type(U"р1000");
    p.Key("Enter", "Enter");
    p.Type(U"1000");
    p.Key("Enter", "Enter");
    p.Type(U".1");
    p.Key("Tab", "Tab");
    p.Key("Tab", "Tab");
    p.Key("Enter", "Enter");
  });
  EXPECT_TRUE(picture.picture);
  // As with an open menu, any Alt letter counts as used while a picture is up, even the d that the
  // bare window refuses.
  EXPECT_TRUE(picture.d);
}

// Filling the table puts up one wait window, and Paint must be called exactly once for it. Paint
// is counted apart from Show, which only hands over pixels.
TEST(PageProgram, APleaseWaitWindowIsPaintedBeforeTheWorkGoesOn) {
  PageRun run;
  run.page.Key("с", "KeyC", kAlt);  // Справочники -> Обмоточные провода: the table is filled
  run.page.Type(U"о");
  run.Run();
  EXPECT_EQ(run.state["waits"], Json::array({"W_a_i_tOP"}));
  EXPECT_EQ(run.page.painted, 1);
}

// Asking for the other program must leave this one running with no handover, and give a single
// message that names the file.
TEST(PageProgram, TheCompanionProgramIsNotInThePage) {
  PageRun run;
  run.page.Key(">", "Period", kAlt | kBrowserShift);
  run.Run();
  EXPECT_TRUE(run.state["running"]);
  EXPECT_TRUE(run.state["handover"].is_null());
  ASSERT_EQ(run.state["messages"].size(), 1u);
  EXPECT_NE(run.state["messages"][0]["text"].get<std::string>().find("kolvent2.exe"), std::string::npos);
}

TEST(PageProgram, TheReportGoesToThePrintViewAndTheFileIsKept) {
  // The report has a relative name, so the directory decides where it is written and read.
  // Declared before the run, and so destroyed after it.
  FreshDirectory dir;
  PageRun run;
  run.page.Key("р", "KeyH", kAlt);
  run.page.Type(U"р220");
  run.page.Key("Enter", "Enter");
  run.page.Type(U"12");
  run.page.Key("Enter", "Enter");
  run.page.Type(U"1");
  run.page.Key("Enter", "Enter");
  run.page.Click(18, 47);  // Печать
  run.page.Click(18, 58);  // В файл
  run.Run();
  ASSERT_EQ(run.page.printed_texts.size(), 1u);
  std::string lines;
  // The print view gets one string with "\n" after every line, the last included, while the file
  // checked below has "\r\n".
  for (const auto& line : run.state["printed"]) lines += line.get<std::string>() + "\n";
  EXPECT_EQ(run.page.printed_texts[0], lines);
  // The copy is handed to the page to keep, the bytes of the file.
  EXPECT_EQ(run.page.kept["transfor.txt"], FileBytes("transfor.txt"));
  EXPECT_NE(FileBytes("transfor.txt").find("\r\n"), std::string::npos);
}

TEST(PageProgram, AFileEmptiedByThePageIsDroppedFromItsStorage) {
  FreshDirectory dir;
  PageRun run;
  run.page.Key("р", "KeyH", kAlt);
  run.page.Type(U"р220");
  run.page.Key("Enter", "Enter");
  run.page.Click(18, 58);  // В файл
  run.page.Key("F1", "F1");
  // Called twice. The first time a copy is kept and the file can be removed, so Escape is queued
  // and the program goes on. The second time there is nothing left to remove, no key is added, and
  // Wait ends the run.
  run.page.at_end = [&run] {
    // The page's button removes the file while the program waits; the next input finds it gone.
    if (!run.page.kept["transfor.txt"].empty() && std::remove("transfor.txt") == 0)
      run.page.Key("Escape", "Escape");
  };
  run.program.Run();
  EXPECT_EQ(run.page.kept.count("transfor.txt"), 1u);
  // The page learns that the file is gone from a KeepFile call with no bytes.
  EXPECT_EQ(run.page.kept["transfor.txt"], "");
}

// The single window shows that the one opened before the restart is gone, and the single message
// comes from the F1 after it. Ended is not called, as a restart goes straight into the next run.
TEST(PageProgram, ARestartEndsTheRunAndStartsAFreshOne) {
  PageRun run;
  run.page.Key("р", "KeyH", kAlt);
  run.page.Type(U"з");
  run.page.Restart();
  run.page.Key("F1", "F1");
  run.Run();
  EXPECT_EQ(run.state["windows"].size(), 1u);
  EXPECT_EQ(run.state["messages"].size(), 1u);
  EXPECT_EQ(run.page.ended, 0);
}

// After Esc the program waits for Enter: the x in between must not disturb this. F1 then gets its
// message from the new run, and Ended has been called just once, for the first.
TEST(PageProgram, EscOnTheMainWindowEndsTheRunAndEnterStartsAnother) {
  PageRun run;
  run.page.Key("Escape", "Escape");
  run.page.Key("x", "KeyX");
  run.page.Key("Enter", "Enter");
  run.page.Key("F1", "F1");
  run.Run();
  EXPECT_EQ(run.page.ended, 1);
  EXPECT_TRUE(run.state["running"]);
  EXPECT_EQ(run.state["messages"].size(), 1u);
}

}  // namespace
}  // namespace kv::testing
