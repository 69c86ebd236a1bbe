/*
 * Lays out message boxes and keeps them in a stack, open_, until each is closed. Open computes the
 * layout once and pushes the box; keys and presses then go to the last box and change its focus or
 * record an answer through Give. An answered box stays in the stack, so Result can be read by
 * index before Close removes it.
 */
#include "toolkit/message_box.h"

#include <algorithm>

#include "base/utf8.h"

namespace kv {

namespace {

// Breaks by characters, not words: with max_width 3, "abcde" becomes "abc" and "de". Empty
// stretches are kept as empty lines, so an empty text still gives one line. Scanning bytes for
// "\r" is enough because UTF-8 never uses that byte inside a longer character.
std::vector<std::string> SplitLines(const std::string& text, int max_width) {
  std::vector<std::string> lines;
  std::string cur;
  auto flush = [&](const std::string& line) {
    std::u32string u = FromUtf8(line);
    if (u.empty()) lines.emplace_back();
    while (!u.empty()) {
      size_t take = std::min<size_t>(u.size(), static_cast<size_t>(max_width));
      lines.push_back(ToUtf8(u.substr(0, take)));
      u.erase(0, take);
    }
  };
  for (char ch : text) {
    if (ch == '\r') {
      flush(cur);
      cur.clear();
    } else {
      cur.push_back(ch);
    }
  }
  flush(cur);
  return lines;
}

}  // namespace

MessageBoxLayout LayOutMessageBox(const std::string& text, BoxType type, const std::string& title) {
  MessageBoxLayout box;
  box.lines = SplitLines(text, kScreenCols - 6);
  // Button order carries meaning: focus starts on the first button, AnswerFirst takes the first,
  // and Result falls back to the last, so the refusing answer stands last.
  switch (type) {
    case BoxType::kOkCancel:
      box.buttons = {{"OK", Answer::kOk, {}}, {"Cancel", Answer::kCancel, {}}};
      break;
    case BoxType::kYesNo:
      box.buttons = {{"&Yes", Answer::kYes, {}}, {"&No", Answer::kNo, {}}};
      break;
    case BoxType::kOk:
      box.buttons = {{"OK", Answer::kOk, {}}};
      break;
  }
  int text_width = TextWidth(title) + 4;
  for (const auto& l : box.lines) text_width = std::max(text_width, TextWidth(l));
  int buttons_width = 0;
  for (const auto& b : box.buttons) buttons_width += TextWidth(b.caption) + 6;
  Rect& f = box.frame;
  f.width = std::min(kScreenCols, std::max(text_width, buttons_width) + 4);
  // The 4 extra rows are the two borders, a blank row and the button row. One screen row is left
  // out of the height and the centring.
  f.height = std::min(kScreenRows - 1, static_cast<int>(box.lines.size()) + 4);
  f.top = std::max(0, (kScreenRows - 1 - f.height) / 2);
  f.left = (kScreenCols - f.width) / 2;
  // The buttons as "[ OK ]", two cells apart, centred on the row above the bottom border.
  int total = 0;
  // The gap is added before every button but the first: OK and Cancel take 6 + 2 + 10 = 18 cells.
  for (const auto& b : box.buttons) total += TextWidth(b.caption) + 4 + (total ? 2 : 0);
  int col = f.left + (f.width - total) / 2;
  for (auto& b : box.buttons) {
    // The "&" is not drawn, so it takes no cell: "&Yes" fills the 7 cells of "[ Yes ]". This
    // rectangle is also what Mouse tests.
    int w = TextWidth(b.caption) + 4 - (b.caption.find('&') != std::string::npos ? 1 : 0);
    b.place = Rect{f.bottom() - 2, col, 1, w};
    col += w + 2;
  }
  return box;
}

// The returned index keeps naming the box when more are opened above it, whereas a reference could
// be invalidated as the vector grows. opened_ numbers the boxes from 1 and is not lowered by
// Close.
size_t MessageBoxes::Open(const std::string& text, BoxType type, const std::string& title) {
  open_.push_back(
      Box{MessageRecord{title, text, type, std::nullopt, ++opened_}, LayOutMessageBox(text, type, title)});
  return open_.size() - 1;
}

Answer MessageBoxes::Result(size_t box) const {
  const Box& b = open_[box];
  // The optional answer is read only when done is set, which Give does together with storing it.
  return b.done ? *b.record.answer : b.layout.buttons.back().answer;
}

void MessageBoxes::Give(Box& box, Answer answer) {
  box.record.answer = answer;
  box.done = true;
}

void MessageBoxes::Key(const KeyInput& k) {
  Box& box = open_.back();
  int n = static_cast<int>(box.layout.buttons.size());
  // Ctrl combinations are ignored, but Ctrl with Alt goes on.
  if (k.Ctrl() && !k.Alt()) return;
  switch (k.code) {
    case key::kTab:
      // Adding n - 1 steps back one button without a negative remainder: with 2 buttons, 0 goes to
      // 1.
      box.focused = (box.focused + (k.Shifted() ? n - 1 : 1)) % n;
      return;
    case key::kRight:
    case key::kDown:
      box.focused = (box.focused + 1) % n;
      return;
    case key::kLeft:
    case key::kUp:
      box.focused = (box.focused + n - 1) % n;
      return;
    case key::kEnter:
    case key::kSpace:
      Give(box, box.layout.buttons[box.focused].answer);
      return;
    case key::kEsc: {
      // Esc leaves a Yes/No box open, as neither answer stands for cancelling.
      const BoxType type = box.record.type;
      if (type == BoxType::kOkCancel) Give(box, Answer::kCancel);
      if (type == BoxType::kOk) Give(box, Answer::kOk);
      return;
    }
    default:
      break;
  }
  if (box.record.type == BoxType::kYesNo && k.ch) {
    // The typed character decides, not the key code: Cyrillic "Н" sits on the Latin Y key but
    // answers No.
    char32_t up = UpperLetter(k.ch);
    if (up == U'Y' || up == U'Д') Give(box, Answer::kYes);
    if (up == U'N' || up == U'Н') Give(box, Answer::kNo);
  }
}

void MessageBoxes::Mouse(const MouseInput& m) {
  if (m.kind != MouseInput::Kind::kPress) return;
  Box& box = open_.back();
  for (size_t i = 0; i < box.layout.buttons.size(); ++i) {
    if (box.layout.buttons[i].place.Contains(m.row, m.col)) {
      box.focused = static_cast<int>(i);
      Give(box, box.layout.buttons[i].answer);
      return;
    }
  }
}

void MessageBoxes::Draw(CellScreen& s) const {
  Painter p(s, kWholeScreen);
  // Boxes are painted from the oldest to the newest, so the one taking input ends up on top.
  for (const Box& b : open_) Draw(p, b);
  s.cursor_visible = false;
}

void MessageBoxes::Draw(const Painter& p, const Box& box) const {
  const Rect& f = box.layout.frame;
  p.Fill(f.top, f.left, f.height, f.width, Color::kBlack, Color::kLightGrey);
  p.Box(f.top, f.left, f.height, f.width, Color::kBlack, Color::kLightGrey, true);
  const std::string& title = box.record.title;
  if (!title.empty()) {
    std::string t = " " + title + " ";
    // The title is limited to the width between the corners of the frame.
    int tw = std::min(TextWidth(t), f.width - 2);
    p.Text(f.top, f.left + (f.width - tw) / 2, t, Color::kWhite, Color::kBlue, tw);
  }
  const auto& lines = box.layout.lines;
  // Lines that do not fit in a frame of limited height are left out, which keeps the button row
  // clear.
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < f.height - 4; ++i)
    p.Text(f.top + 1 + static_cast<int>(i), f.left + 2, lines[i], Color::kBlack, Color::kLightGrey,
           f.width - 4);
  for (size_t i = 0; i < box.layout.buttons.size(); ++i) {
    const auto& b = box.layout.buttons[i];
    bool hi = static_cast<int>(i) == box.focused;
    // The text must stay as wide as the place computed in the layout, brackets and blanks
    // included.
    p.Access(b.place.top, b.place.left, "[ " + b.caption + " ]", hi ? Color::kWhite : Color::kBlack,
             hi ? Color::kBlue : Color::kLightGrey, hi ? Color::kYellow : Color::kRed);
  }
}

}  // namespace kv
