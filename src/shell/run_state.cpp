/*
 * Reports a run as text: the desktop drawn as characters, or the whole state as one line of JSON.
 * StateJson appends the keys in a fixed order to one string, taking windows, focus and picture
 * from the desktop, and messages, waits, bells, copies and saved names from the recorder. The
 * helpers turn single values and controls into JSON pieces. Texts go through Quote, whose escaping
 * of line breaks keeps the result on one line.
 */
#include "shell/run_state.h"

#include <cstdio>

#include "toolkit/cell_screen.h"
#include "toolkit/desktop.h"
#include "toolkit/graphics.h"
#include "toolkit/recording_printer.h"

namespace kv {

namespace {

// JSON string with the characters that need it escaped.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  // The bytes are taken as unsigned so that those of UTF-8 letters pass through unchanged: 0xD0 is
  // 208 here, but would be negative as a signed char and fall under the control character test
  // below.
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

// A negative index marks a control that is not part of an indexed group, written as null so it
// differs from index 0.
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
  // Reached only by a value outside the cases above; a kind added to the enum needs its case
  // there, or it is reported as a label.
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
    // An indexed parent is named with its index, as in "Frame1(2)", because the name alone would
    // not tell it from its siblings.
    o += Quote(p->index() < 0 ? p->name() : p->name() + "(" + std::to_string(p->index()) + ")");
  } else {
    o += "null";
  }
  o += ",\"top\":" + std::to_string(c.top()) + ",\"left\":" + std::to_string(c.left()) +
       ",\"height\":" + std::to_string(c.height()) + ",\"width\":" + std::to_string(c.width()) +
       ",\"text\":" + Quote(c.Text()) + ",\"back\":" + std::to_string(ColorCode(c.BackColor())) +
       ",\"fore\":" + std::to_string(ColorCode(c.ForeColor())) + ",\"enabled\":" + Bool(c.Enabled()) +
       ",\"visible\":" + Bool(c.Visible());
  // The keys from here on depend on the kind: "value" is there only for options, "items" and
  // "listIndex" only for lists.
  if (c.kind() == Kind::kOption) o += ",\"value\":" + Bool(c.Value());
  if (c.kind() == Kind::kList) {
    o += ",\"items\":[";
    for (int i = 0; i < c.ListCount(); ++i) o += (i ? "," : "") + Quote(c.Item(i));
    o += "],\"listIndex\":" + std::to_string(c.ListIndex());
  }
  return o + "}";
}

}  // namespace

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
  // A stopped desktop reports no focus even if a form is still active.
  if (!active || !d.running()) {
    o += "null";
  } else {
    Control* c = active->focus();
    // An active form without a focused control is still named, with null for both control and
    // index.
    o += "{\"form\":" + Quote(active->name()) + ",\"control\":" + (c ? Quote(c->name()) : "null") +
         ",\"index\":" + (c ? IndexJson(c->index()) : "null") + "}";
  }
  o += ",\"windows\":[";
  bool first = true;
  for (const Form* f : d.windows()) {
    if (!first) o += ",";
    first = false;
    // "active" compares with the active form whether or not the desktop runs, so after the end a
    // window can be active while "focus" is null.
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
    // The std::string is needed because the comma and the literal are both character pointers,
    // which cannot be added.
    o += (i ? "," : "") + std::string("{\"title\":") + Quote(m.title) + ",\"text\":" + Quote(m.text) +
         ",\"type\":" + std::to_string(BoxTypeCode(m.type)) +
         ",\"answer\":" + (m.answer ? std::to_string(AnswerCode(*m.answer)) : std::string("null")) + "}";
  }
  o += "],\"waits\":[";
  for (size_t i = 0; i < records.waits().size(); ++i) o += (i ? "," : "") + Quote(records.waits()[i]);
  o += "],\"picture\":";
  if (const GraphicsScreen* p = d.picture()) {
    o += "{\"texts\":[";
    for (size_t i = 0; i < p->texts().size(); ++i) {
      const GraphicsText& t = p->texts()[i];
      // Each text is an array of row, column and string, so two of them read [1,5,"A"],[2,5,"B"].
      o += (i ? ",[" : "[") + std::to_string(t.row) + "," + std::to_string(t.col) + "," + Quote(t.text) + "]";
    }
    o += "]}";
  } else {
    o += "null";
  }
  o += ",\"printed\":[";
  // The cast gives null for any other kind of printer, and the list then stays empty.
  if (const auto* recording = dynamic_cast<const RecordingPrinter*>(&app.services().printer())) {
    const auto& lines = recording->printed();
    for (size_t i = 0; i < lines.size(); ++i) o += (i ? "," : "") + Quote(lines[i]);
  }
  o += "]";
  // The texts Ctrl+Insert copied, once it has copied one.
  if (!records.copied().empty()) {
    o += ",\"copied\":[";
    for (size_t i = 0; i < records.copied().size(); ++i) o += (i ? "," : "") + Quote(records.copied()[i]);
    o += "]";
  }
  // The names F2 saved pictures under, once it has saved one.
  if (!records.saved().empty()) {
    o += ",\"saved\":[";
    for (size_t i = 0; i < records.saved().size(); ++i) o += (i ? "," : "") + Quote(records.saved()[i]);
    o += "]";
  }
  return o + "}";
}

}  // namespace kv
