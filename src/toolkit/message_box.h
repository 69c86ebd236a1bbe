// Message boxes: the level of the desktop's stack that is up while one waits for its answer. Each box is
// laid out once, and its keys, its mouse and its drawing all use that layout.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/layer.h"
#include "toolkit/painter.h"

namespace kv {

struct MessageRecord {
  std::string title;
  std::string text;  // lines joined by "\r"
  int type = 0;
  std::optional<int> answer;
};

// Message box types and answers.
namespace mb {
inline constexpr int kOk = 0;
inline constexpr int kOkCancel = 1;
inline constexpr int kYesNo = 4;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;
}  // namespace mb

struct MessageBoxLayout {
  struct Button {
    std::string caption;  // with "&" before the access key
    int answer;
    Rect place;
  };
  std::vector<std::string> lines;
  std::vector<Button> buttons;
  Rect frame;
};

// Lines split at "\r" (and where wider than the screen allows), the buttons of the type, centred.
MessageBoxLayout LayOutMessageBox(const std::string& text, int type, const std::string& title);

class MessageBoxes : public Layer {
 public:
  // Records a message box and opens it on top of any open one; returns its place in the stack.
  size_t Open(const std::string& text, int type, const std::string& title);
  // Closes the topmost box.
  void Close() { open_.pop_back(); }
  bool Answered(size_t box) const { return open_[box].done; }
  // With no one to answer: the first button.
  void AnswerFirst(size_t box) { Answer(open_[box], open_[box].layout.buttons.front().answer); }
  // The answer given, or the last button's when none was (the script ran out, the program ended).
  int Result(size_t box) const;
  const std::vector<MessageRecord>& records() const { return records_; }

  bool Up() const override { return !open_.empty(); }
  void Key(const KeyInput& k) override;
  void Mouse(const MouseInput& m) override;
  void Draw(CellScreen& s) const override;

 private:
  struct Box {
    size_t record = 0;
    MessageBoxLayout layout;
    int focused = 0;
    bool done = false;
  };
  void Answer(Box& box, int answer);
  void Draw(const Painter& p, const Box& box) const;

  std::vector<MessageRecord> records_;
  std::vector<Box> open_;
};

}  // namespace kv
