// Message boxes: the level of the desktop's stack that is up while one waits for its answer. Each box is
// laid out once, and its keys, its mouse and its drawing all use that layout.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/layer.h"
#include "toolkit/message_types.h"
#include "toolkit/painter.h"

namespace kv {

struct MessageBoxLayout {
  struct Button {
    std::string caption;  // with "&" before the access key
    Answer answer;
    Rect place;
  };
  std::vector<std::string> lines;
  std::vector<Button> buttons;
  Rect frame;
};

// Lines split at "\r" (and where wider than the screen allows), the buttons of the type, centred.
MessageBoxLayout LayOutMessageBox(const std::string& text, BoxType type, const std::string& title);

class MessageBoxes : public Layer {
 public:
  // Opens a message box on top of any open one; returns its place in the stack.
  size_t Open(const std::string& text, BoxType type, const std::string& title);
  // Closes the topmost box.
  void Close() { open_.pop_back(); }
  bool Answered(size_t box) const { return open_[box].done; }
  // With no one to answer: the first button.
  void AnswerFirst(size_t box) { Give(open_[box], open_[box].layout.buttons.front().answer); }
  // The answer given, or the last button's when none was (the script ran out, the program ended).
  Answer Result(size_t box) const;
  const MessageRecord& record(size_t box) const { return open_[box].record; }

  bool Up() const override { return !open_.empty(); }
  void Key(const KeyInput& k) override;
  void Mouse(const MouseInput& m) override;
  void Draw(CellScreen& s) const override;

 private:
  struct Box {
    MessageRecord record;
    MessageBoxLayout layout;
    int focused = 0;
    bool done = false;
  };
  void Give(Box& box, Answer answer);
  void Draw(const Painter& p, const Box& box) const;

  std::vector<Box> open_;
  size_t opened_ = 0;
};

}  // namespace kv
