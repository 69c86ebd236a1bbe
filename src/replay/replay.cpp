#include "replay/replay.h"

#include <optional>
#include <sstream>

#include "app/windows.h"
#include "base/cp866.h"
#include "base/numbers.h"
#include "base/utf8.h"
#include "png/picture_png.h"
#include "printer/printers.h"
#include "toolkit/cell_screen.h"
#include "toolkit/desktop.h"
#include "toolkit/graphics.h"
#include "toolkit/picture_print.h"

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
  while (name.size() > 2 && name[1] == '-' && (name[0] == 'S' || name[0] == 'C' || name[0] == 'A')) {
    shift |= name[0] == 'S' ? kShiftMask : name[0] == 'C' ? kCtrlMask : kAltMask;
    name.erase(0, 2);
  }
  if (auto k = NamedKey(name, shift)) {
    t.key = *k;
    return t;
  }
  std::u32string u = FromUtf8(name);
  if (u.size() == 1 && u[0] >= 32) {
    KeyInput k = KeyFromChar(u[0]);
    k.shift |= shift;
    if (shift & kCtrlMask) k.ch = 0;
    t.key = k;
    return t;
  }
  throw ScriptError(ParseError("<" + body + ">", line));
}

// JSON string with the characters that need it escaped.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string Bool(bool b) {
  return b ? "true" : "false";
}

std::string IndexJson(int index) {
  return index < 0 ? "null" : std::to_string(index);
}

const char* KindName(Kind k) {
  switch (k) {
    case Kind::kLabel:
      return "label";
    case Kind::kTextBox:
      return "textbox";
    case Kind::kOption:
      return "option";
    case Kind::kFrame:
      return "frame";
    case Kind::kButton:
      return "button";
    case Kind::kList:
      return "list";
    case Kind::kPicture:
      return "picture";
  }
  return "label";
}

const char* StateName(WindowState s) {
  switch (s) {
    case WindowState::kMinimized:
      return "minimized";
    case WindowState::kMaximized:
      return "maximized";
    default:
      return "normal";
  }
}

std::string ControlJson(const Control& c) {
  std::string o = "{\"name\":" + Quote(c.name()) + ",\"index\":" + IndexJson(c.index()) + ",\"kind\":\"" +
                  KindName(c.kind()) + "\",\"parent\":";
  if (const Control* p = c.parent()) {
    o += Quote(p->index() < 0 ? p->name() : p->name() + "(" + std::to_string(p->index()) + ")");
  } else {
    o += "null";
  }
  o += ",\"top\":" + std::to_string(c.top()) + ",\"left\":" + std::to_string(c.left()) +
       ",\"height\":" + std::to_string(c.height()) + ",\"width\":" + std::to_string(c.width()) +
       ",\"text\":" + Quote(c.Text()) + ",\"back\":" + std::to_string(ColorCode(c.BackColor())) +
       ",\"fore\":" + std::to_string(ColorCode(c.ForeColor())) + ",\"enabled\":" + Bool(c.Enabled()) +
       ",\"visible\":" + Bool(c.Visible());
  if (c.kind() == Kind::kOption) o += ",\"value\":" + Bool(c.Value());
  if (c.kind() == Kind::kList) {
    o += ",\"items\":[";
    for (int i = 0; i < c.ListCount(); ++i) o += (i ? "," : "") + Quote(c.Item(i));
    o += "],\"listIndex\":" + std::to_string(c.ListIndex());
  }
  return o + "}";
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
    if (pending_release_) {
      pending_release_ = false;
      return InputEvent::Mouse({MouseInput::Kind::kRelease, release_row_, release_col_});
    }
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
  void CheckRedraw(const Desktop& desktop) {
    desktop.Render(drawn_);
    CellScreen whole;
    desktop.RenderWhole(whole);
    bool same = true;
    for (int r = 0; r < kScreenRows; ++r)
      for (int c = 0; c < kScreenCols; ++c) same = same && drawn_.At(r, c) == whole.At(r, c);
    same = same && drawn_.cursor_visible == whole.cursor_visible &&
           (!whole.cursor_visible ||
            (drawn_.cursor_row == whole.cursor_row && drawn_.cursor_col == whole.cursor_col));
    if (same || differed_) return;
    differed_ = true;
    out_ << "--- redraw differs\n" << drawn_.Text() << "--- painted whole\n" << whole.Text() << "---\n";
  }

  void WritePicture(const ScriptToken& t) {
    const std::string token = "<Picture " + t.file + "> on line " + std::to_string(t.line);
    if (!last_picture_) throw PictureFailed{token + ": no picture has been shown"};
    std::string why;
    if (!WritePicturePng(*last_picture_, PictureInk::kScreen, t.file, why))
      throw PictureFailed{token + ": " + why};
  }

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
          if (s[i] == '\n') ++line;
          text += s[i++];
        }
      }
      if (!closed) throw ScriptError("unterminated text on line " + std::to_string(start_line));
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
      if (j < s.size() && s[j] == '>') ++j;
      size_t close = s.find('>', j);
      size_t nl = s.find('\n', i);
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
  if (!IsHandOverName(program)) {
    why = "Программа \"" + program + "\" не может быть запущена.";
    return false;
  }
  return true;
}

ReplayServices::ReplayServices(bool decimal_comma) : decimal_comma_(decimal_comma), printer_({}, nullptr) {}

ReplayServices::ReplayServices(const ReplayOptions& options)
    : decimal_comma_(options.decimal_comma),
      printer_(options.printer_errors,
               options.printer ? MakePrinter(ChoosePrinter(options.printer->c_str())) : nullptr) {}

int RecordingPrinter::Answer() {
  return next_answer_ < answers_.size() ? answers_[next_answer_++] : 0;
}

// A failure of the real printer, told with its own words.
int RecordingPrinter::Passed(int code) {
  return code == 0 ? 0 : Fail(code, next_->Trouble());
}

int RecordingPrinter::PrintLine(const std::string& cp866_line) {
  if (const int answer = Answer()) return Fail(answer, RunError::TextOf(answer));
  if (next_)
    if (const int code = next_->PrintLine(cp866_line)) return Passed(code);
  printed_.push_back(FromCp866(cp866_line));
  return 0;
}

int RecordingPrinter::EndPrinting() {
  return next_ ? Passed(next_->EndPrinting()) : 0;
}

void RecordingPrinter::CancelPrinting() {
  if (next_) next_->CancelPrinting();
}

int RecordingPrinter::PrintPicture(const GraphicsScreen& picture) {
  for (const std::string& line : PictureBitImageLines(picture)) {
    if (const int answer = Answer()) return Fail(answer, RunError::TextOf(answer));
    printed_.push_back(FromCp866(line));
  }
  return next_ ? Passed(next_->PrintPicture(picture)) : 0;
}

std::string ScreenText(Application& app) {
  CellScreen screen;
  app.desktop().Render(screen);
  return "--- screen\n" + screen.Text() + "---\n";
}

std::string StateJson(Application& app, const DesktopRecorder& records) {
  Desktop& d = app.desktop();
  std::string o = "{\"running\":" + Bool(d.running()) + ",\"handover\":" +
                  (app.handed_over().empty() ? std::string("null") : Quote(app.handed_over())) +
                  ",\"bells\":" + std::to_string(records.bells()) + ",\"focus\":";
  Form* active = d.ActiveForm();
  if (!active || !d.running()) {
    o += "null";
  } else {
    Control* c = active->focus();
    o += "{\"form\":" + Quote(active->name()) + ",\"control\":" + (c ? Quote(c->name()) : "null") +
         ",\"index\":" + (c ? IndexJson(c->index()) : "null") + "}";
  }
  o += ",\"windows\":[";
  bool first = true;
  for (const Form* f : d.windows()) {
    if (!first) o += ",";
    first = false;
    o += "{\"form\":" + Quote(f->name()) + ",\"title\":" + Quote(f->Caption()) +
         ",\"top\":" + std::to_string(f->top()) + ",\"left\":" + std::to_string(f->left()) +
         ",\"height\":" + std::to_string(f->height()) + ",\"width\":" + std::to_string(f->width()) +
         ",\"state\":\"" + StateName(f->state()) + "\",\"active\":" + Bool(f == active) + ",\"controls\":[";
    for (size_t i = 0; i < f->controls().size(); ++i) o += (i ? "," : "") + ControlJson(*f->controls()[i]);
    o += "]}";
  }
  o += "],\"messages\":[";
  for (size_t i = 0; i < records.messages().size(); ++i) {
    const auto& m = records.messages()[i];
    o += (i ? "," : "") + std::string("{\"title\":") + Quote(m.title) + ",\"text\":" + Quote(m.text) +
         ",\"type\":" + std::to_string(m.type) +
         ",\"answer\":" + (m.answer ? std::to_string(*m.answer) : std::string("null")) + "}";
  }
  o += "],\"waits\":[";
  for (size_t i = 0; i < records.waits().size(); ++i) o += (i ? "," : "") + Quote(records.waits()[i]);
  o += "],\"picture\":";
  if (const GraphicsScreen* p = d.picture()) {
    o += "{\"texts\":[";
    for (size_t i = 0; i < p->texts().size(); ++i) {
      const GraphicsText& t = p->texts()[i];
      o += (i ? ",[" : "[") + std::to_string(t.row) + "," + std::to_string(t.col) + "," + Quote(t.text) + "]";
    }
    o += "]}";
  } else {
    o += "null";
  }
  o += ",\"printed\":[";
  if (const auto* replay = dynamic_cast<const ReplayServices*>(&app.services())) {
    const auto& lines = replay->printed();
    for (size_t i = 0; i < lines.size(); ++i) o += (i ? "," : "") + Quote(lines[i]);
  }
  o += "]";
  return o + "}";
}

std::string Replay(const std::vector<ScriptToken>& tokens, std::ostream& out, const ReplayOptions& options) {
  ReplayServices services(options);
  Application app(services, ProgramWindows());
  DesktopRecorder records;
  app.desktop().Watch(&records);
  ReplaySource source(app, records, tokens, out, options.check_redraw);
  try {
    app.Run(source);
  } catch (const InputExhausted&) {
    // The script has run out, possibly inside an open message box: the state is printed as it stands.
  } catch (const PictureFailed& e) {
    throw ScriptError(e.what);
  }
  std::string state = StateJson(app, records);
  out << state << "\n";
  return state;
}

}  // namespace kv
