// Message boxes: the nested loop waiting for the answer, keys, mouse and drawing.
#include "base/utf8.h"
#include "toolkit/desktop.h"
#include "toolkit/painter.h"

namespace kv {

namespace {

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

int Desktop::MessageBox(const std::string& text, int type, const std::string& title) {
  messages_.push_back(MessageRecord{title, text, type, std::nullopt});
  MessageBoxState box;
  box.record = messages_.size() - 1;
  box.lines = SplitLines(text, kScreenCols - 6);
  switch (type) {
    case mb::kOkCancel:
      box.buttons = {"OK", "Cancel"};
      box.answers = {mb::kAnswerOk, mb::kAnswerCancel};
      break;
    case mb::kYesNo:
      box.buttons = {"&Yes", "&No"};
      box.answers = {mb::kAnswerYes, mb::kAnswerNo};
      break;
    default:
      box.buttons = {"OK"};
      box.answers = {mb::kAnswerOk};
      break;
  }
  int text_width = TextWidth(title) + 4;
  for (const auto& l : box.lines) text_width = std::max(text_width, TextWidth(l));
  int buttons_width = 0;
  for (const auto& b : box.buttons) buttons_width += TextWidth(b) + 6;
  box.width = std::min(kScreenCols, std::max(text_width, buttons_width) + 4);
  box.height = std::min(kScreenRows - 1, static_cast<int>(box.lines.size()) + 4);
  box.top = std::max(0, (kScreenRows - 1 - box.height) / 2);
  box.left = (kScreenCols - box.width) / 2;
  CloseMenu();
  mode_ = Mode::kNone;
  drag_ = DragState{};
  pressed_ = nullptr;
  press_form_ = nullptr;

  boxes_.push_back(&box);
  ++depth_;
  struct Pop {
    Desktop* d;
    ~Pop() {
      d->boxes_.pop_back();
      --d->depth_;
    }
  } pop{this};
  while (!box.done && !quit_) {
    if (!source_) {
      Answer(box, box.answers.front());
      break;
    }
    Dispatch(source_->Next(*this));
  }
  if (!box.done) return box.answers.back();
  return *messages_[box.record].answer;
}

void Desktop::Answer(MessageBoxState& box, int answer) {
  messages_[box.record].answer = answer;
  box.done = true;
}

void Desktop::MessageBoxKey(MessageBoxState& box, const KeyInput& k) {
  int n = static_cast<int>(box.buttons.size());
  if (k.Ctrl() || k.Alt()) {
    if (!k.Alt()) return;
  }
  switch (k.code) {
    case key::kTab:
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
      Answer(box, box.answers[box.focused]);
      return;
    case key::kEsc: {
      int type = messages_[box.record].type;
      if (type == mb::kOkCancel) Answer(box, mb::kAnswerCancel);
      if (type == mb::kOk) Answer(box, mb::kAnswerOk);
      return;
    }
    default:
      break;
  }
  if (messages_[box.record].type == mb::kYesNo && k.ch) {
    char32_t up = UpperLetter(k.ch);
    if (up == U'Y' || up == U'Д') Answer(box, mb::kAnswerYes);
    if (up == U'N' || up == U'Н') Answer(box, mb::kAnswerNo);
  }
}

void Desktop::MessageBoxMouse(MessageBoxState& box, const MouseInput& m) {
  if (m.kind != MouseInput::Kind::kPress) return;
  int row = box.top + box.height - 2;
  if (m.row != row) return;
  int total = 0;
  for (const auto& b : box.buttons) total += TextWidth(b) + 4 + (total ? 2 : 0);
  int col = box.left + (box.width - total) / 2;
  for (size_t i = 0; i < box.buttons.size(); ++i) {
    int w = TextWidth(box.buttons[i]) + 4 - (box.buttons[i].find('&') != std::string::npos ? 1 : 0);
    if (m.col >= col && m.col < col + w) {
      box.focused = static_cast<int>(i);
      Answer(box, box.answers[i]);
      return;
    }
    col += w + 2;
  }
}

void Desktop::DrawMessageBox(CellScreen& s, const MessageBoxState& b) const {
  Painter p{s, 0, 0, kScreenRows, kScreenCols};
  p.Fill(b.top, b.left, b.height, b.width, 0, 7);
  p.Box(b.top, b.left, b.height, b.width, 0, 7, true);
  const std::string& title = messages_[b.record].title;
  if (!title.empty()) {
    std::string t = " " + title + " ";
    int tw = std::min(TextWidth(t), b.width - 2);
    p.Text(b.top, b.left + (b.width - tw) / 2, t, 15, 1, tw);
  }
  for (size_t i = 0; i < b.lines.size() && static_cast<int>(i) < b.height - 4; ++i)
    p.Text(b.top + 1 + static_cast<int>(i), b.left + 2, b.lines[i], 0, 7, b.width - 4);
  int row = b.top + b.height - 2;
  int total = 0;
  for (const auto& bt : b.buttons) total += TextWidth(bt) + 4 + (total ? 2 : 0);
  int col = b.left + (b.width - total) / 2;
  for (size_t i = 0; i < b.buttons.size(); ++i) {
    bool hi = static_cast<int>(i) == b.focused;
    int back = hi ? 1 : 7, fore = hi ? 15 : 0;
    std::string label = "[ " + b.buttons[i] + " ]";
    int w = p.Access(row, col, label, fore, back, hi ? 14 : 4);
    col += w + 2;
  }
}

}  // namespace kv
