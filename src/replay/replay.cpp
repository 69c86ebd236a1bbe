/*
 * Turns a key script into tokens and feeds them to the program's event loop as if they were typed.
 * ParseScript splits the text and hands each bracketed token to BracketToken; Replay then runs the
 * application on a ReplaySource, whose Next walks the token list. Tokens that ask for output or a
 * picture file are carried out inside Next, so they see what the events before them have left.
 * When the list is used up, Next throws InputExhausted, which unwinds even nested loops back to
 * Replay, where the final state is printed.
 */
#include "replay/replay.h"

#include <optional>
#include <sstream>

#include "app/windows.h"
#include "base/numbers.h"
#include "base/utf8.h"
#include "png/picture_png.h"
#include "printer/printers.h"
#include "toolkit/cell_screen.h"
#include "toolkit/desktop.h"
#include "toolkit/graphics.h"
#include "toolkit/picture_image.h"

namespace kv {

namespace {

std::string ParseError(const std::string& token, int line) {
  return "unknown token " + token + " on line " + std::to_string(line);
}

ScriptToken BracketToken(const std::string& body, int line) {
  ScriptToken t;
  t.line = line;
  if (body == "Screen") {
    t.type = ScriptToken::Type::kScreen;
    return t;
  }
  if (body == "State") {
    t.type = ScriptToken::Type::kState;
    return t;
  }
  if (body.rfind("Picture ", 0) == 0) {
    // Blanks around the file name are dropped and blanks inside it are kept. A name of blanks only
    // is an error.
    const size_t start = body.find_first_not_of(' ', 8);
    const size_t end = body.find_last_not_of(' ');
    if (start == std::string::npos) throw ScriptError(ParseError("<" + body + ">", line));
    t.type = ScriptToken::Type::kPicture;
    t.file = body.substr(start, end - start + 1);
    return t;
  }
  // Mouse tokens: a name and a screen cell.
  struct MouseToken {
    const char* name;
    ScriptToken::Type type;
    MouseInput::Kind wheel;
  };
  static constexpr MouseToken kMouseTokens[] = {
      {"Click ", ScriptToken::Type::kClick, MouseInput::Kind::kPress},
      {"WheelUp ", ScriptToken::Type::kWheel, MouseInput::Kind::kWheelUp},
      {"WheelDown ", ScriptToken::Type::kWheel, MouseInput::Kind::kWheelDown},
  };
  for (const MouseToken& m : kMouseTokens) {
    const std::string prefix = m.name;
    if (body.rfind(prefix, 0) != 0) continue;
    std::istringstream in(body.substr(prefix.size()));
    int r = -1, c = -1;
    std::string rest;
    // Exactly two numbers inside the screen are accepted: the read into `rest` must fail, so
    // <Click 3 4 x> is refused. A bad mouse token throws here and is not tried as a key name.
    if ((in >> r >> c) && !(in >> rest) && CellScreen::Inside(r, c)) {
      t.type = m.type;
      t.wheel = m.wheel;
      t.row = r;
      t.col = c;
      return t;
    }
    throw ScriptError(ParseError("<" + body + ">", line));
  }
  int shift = 0;
  std::string name = body;
  // Strips one prefix a turn: C-A-x gives Ctrl and Alt with the name x. The size test keeps at
  // least one character for the name, so S-- is Shift with the minus key.
  while (name.size() > 2 && name[1] == '-' && (name[0] == 'S' || name[0] == 'C' || name[0] == 'A')) {
    shift |= name[0] == 'S' ? kShiftMask : name[0] == 'C' ? kCtrlMask : kAltMask;
    name.erase(0, 2);
  }
  if (auto k = NamedKey(name, shift)) {
    t.key = *k;
    return t;
  }
  std::u32string u = FromUtf8(name);
  // A name that is not in the key table must be a single character, counted after UTF-8 decoding,
  // and not a control character.
  if (u.size() == 1 && u[0] >= 32) {
    KeyInput k = KeyFromChar(u[0]);
    k.shift |= shift;
    // With Ctrl held the key carries no character.
    if (shift & kCtrlMask) k.ch = 0;
    t.key = k;
    return t;
  }
  throw ScriptError(ParseError("<" + body + ">", line));
}

// <Picture FILE> failed. Not a std::exception, so that no window's error handling takes it on the way
// out of the loops.
struct PictureFailed {
  std::string what;
};

class ReplaySource : public EventSource {
 public:
  ReplaySource(Application& app, const DesktopRecorder& records, const std::vector<ScriptToken>& tokens,
               std::ostream& out, bool check_redraw)
      : app_(app), records_(records), tokens_(tokens), out_(out), check_redraw_(check_redraw) {}

  InputEvent Next(Desktop& desktop) override {
    if (check_redraw_) CheckRedraw(desktop);
    // A picture waits for a key in here: it is kept for <Picture FILE> once it is gone.
    if (const GraphicsScreen* p = desktop.picture()) last_picture_ = *p;
    // One <Click R C> makes two events: the press, then on the next call the release at the same
    // cell. The release goes out before another token is read, so a <Screen> after a click shows
    // the window with the button up again.
    if (pending_release_) {
      pending_release_ = false;
      return InputEvent::Mouse({MouseInput::Kind::kRelease, release_row_, release_col_});
    }
    // Tokens that only print, copy or save make no event, so the loop goes on to the next one
    // until there is an event to return.
    while (pos_ < tokens_.size()) {
      const ScriptToken& t = tokens_[pos_++];
      switch (t.type) {
        case ScriptToken::Type::kScreen:
          out_ << ScreenText(app_);
          break;
        case ScriptToken::Type::kState:
          out_ << StateJson(app_, records_) << "\n";
          break;
        case ScriptToken::Type::kPicture:
          WritePicture(t);
          break;
        case ScriptToken::Type::kKey:
          // Ctrl+Insert copies as the terminal does: the state lists what was copied.
          if (IsCopyKey(t.key)) {
            desktop.CopyFocusedText();
            break;
          }
          // F2 on a picture saves it as the terminal does, and the picture stays.
          if (const GraphicsScreen* p = desktop.picture(); p && IsSavePictureKey(t.key)) {
            SavePicture(desktop, *p);
            break;
          }
          return InputEvent::Key(t.key);
        case ScriptToken::Type::kClick:
          pending_release_ = true;
          release_row_ = t.row;
          release_col_ = t.col;
          return InputEvent::Mouse({MouseInput::Kind::kPress, t.row, t.col});
        case ScriptToken::Type::kWheel:
          return InputEvent::Mouse({t.wheel, t.row, t.col});
      }
    }
    throw InputExhausted{};
  }

  void Present(Desktop& desktop) override {
    if (check_redraw_) CheckRedraw(desktop);
  }

 private:
  // Compares two drawings of the same desktop: `drawn_` lives through the whole run and takes only
  // the changes, while `whole` starts fresh each time. `drawn_` is updated even after a difference
  // was reported, but only the first one is printed.
  void CheckRedraw(const Desktop& desktop) {
    desktop.Render(drawn_);
    CellScreen whole;
    desktop.RenderWhole(whole);
    bool same = true;
    for (int r = 0; r < kScreenRows; ++r)
      for (int c = 0; c < kScreenCols; ++c) same = same && drawn_.At(r, c) == whole.At(r, c);
    // The position of a hidden cursor does not count.
    same = same && drawn_.cursor_visible == whole.cursor_visible &&
           (!whole.cursor_visible ||
            (drawn_.cursor_row == whole.cursor_row && drawn_.cursor_col == whole.cursor_col));
    if (same || differed_) return;
    differed_ = true;
    out_ << "--- redraw differs\n" << drawn_.Text() << "--- painted whole\n" << whole.Text() << "---\n";
  }

  // As the terminal saves it: the next free numbered name in the current directory. A picture that
  // cannot be saved is not recorded.
  static void SavePicture(Desktop& desktop, const GraphicsScreen& picture) {
    std::string why;
    const std::string name = SavePictureNumbered(picture, "", why);
    if (!name.empty()) desktop.TellPictureSaved(name);
  }

  // Writes the copy kept in `last_picture_`, so it works after the picture has left the screen.
  // Both failures name the token and its line.
  void WritePicture(const ScriptToken& t) {
    const std::string token = "<Picture " + t.file + "> on line " + std::to_string(t.line);
    if (!last_picture_) throw PictureFailed{token + ": no picture has been shown"};
    std::string why;
    if (!WritePicturePng(*last_picture_, PictureInk::kScreen, t.file, why))
      throw PictureFailed{token + ": " + why};
  }

  // The references and the token list belong to the caller and must outlive the run.
  Application& app_;
  const DesktopRecorder& records_;
  const std::vector<ScriptToken>& tokens_;
  std::ostream& out_;
  bool check_redraw_;
  bool differed_ = false;
  CellScreen drawn_;
  size_t pos_ = 0;
  bool pending_release_ = false;
  int release_row_ = 0, release_col_ = 0;
  std::optional<GraphicsScreen> last_picture_;
};

}  // namespace

// Blanks between tokens are optional: "ab"<Enter> gives three key tokens. The line is counted
// along the way for the error messages.
std::vector<ScriptToken> ParseScript(std::string_view s) {
  std::vector<ScriptToken> tokens;
  int line = 1;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '"') {
      int start_line = line;
      std::string text;
      ++i;
      bool closed = false;
      while (i < s.size()) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
          text += s[i + 1];
          i += 2;
        } else if (s[i] == '"') {
          ++i;
          closed = true;
          break;
        } else {
          // A line break inside the quotes is part of the text, yet it must be counted to keep
          // later line numbers right.
          if (s[i] == '\n') ++line;
          text += s[i++];
        }
      }
      if (!closed) throw ScriptError("unterminated text on line " + std::to_string(start_line));
      // Decoded as a whole, so that a character of several bytes becomes one key.
      for (char32_t ch : FromUtf8(text)) {
        ScriptToken t;
        t.line = start_line;
        t.key = KeyFromChar(ch);
        tokens.push_back(t);
      }
    } else if (c == '<') {
      size_t j = i + 1;
      // Prefixes first, so that <A->> names the key ">".
      while (j + 1 < s.size() && (s[j] == 'S' || s[j] == 'C' || s[j] == 'A') && s[j + 1] == '-') j += 2;
      // A > right after the prefixes is the key itself, so the search for the closing bracket
      // starts behind it.
      if (j < s.size() && s[j] == '>') ++j;
      size_t close = s.find('>', j);
      size_t nl = s.find('\n', i);
      // A token must close on its own line; otherwise the message quotes the rest of that line.
      if (close == std::string_view::npos || (nl != std::string_view::npos && nl < close)) {
        size_t end = nl == std::string_view::npos ? s.size() : nl;
        throw ScriptError(ParseError(std::string(s.substr(i, end - i)), line));
      }
      tokens.push_back(BracketToken(std::string(s.substr(i + 1, close - i - 1)), line));
      i = close + 1;
    } else {
      size_t j = i;
      while (j < s.size() && s[j] != ' ' && s[j] != '\n' && s[j] != '\t' && s[j] != '\r') ++j;
      throw ScriptError(ParseError(std::string(s.substr(i, j - i)), line));
    }
  }
  return tokens;
}

bool ReplayServices::HandOver(const std::string& program, std::string& why) {
  // Only the name is checked here; no program is started.
  if (!IsHandOverName(program)) {
    why = "Программа \"" + program + "\" не может быть запущена.";
    return false;
  }
  return true;
}

ReplayServices::ReplayServices(bool decimal_comma) : decimal_comma_(decimal_comma), printer_({}, nullptr) {}

// A printer value that is set but empty still chooses a printer; only an absent one gives none.
ReplayServices::ReplayServices(const ReplayOptions& options)
    : decimal_comma_(options.decimal_comma),
      printer_(options.printer_errors,
               options.printer ? MakePrinter(ChoosePrinter(options.printer->c_str())) : nullptr) {}

std::string Replay(const std::vector<ScriptToken>& tokens, std::ostream& out, const ReplayOptions& options) {
  ReplayServices services(options);
  Application app(services, ProgramWindows());
  DesktopRecorder records;
  // Watching starts before Run, so the records cover the main window's opening too.
  app.desktop().Watch(&records);
  ReplaySource source(app, records, tokens, out, options.check_redraw);
  try {
    app.Run(source);
  } catch (const InputExhausted&) {
    // The script has run out, possibly inside an open message box: the state is printed as it stands.
  } catch (const PictureFailed& e) {
    // Outside the event loops the failure can become an ordinary ScriptError.
    throw ScriptError(e.what);
  }
  std::string state = StateJson(app, records);
  out << state << "\n";
  return state;
}

}  // namespace kv
