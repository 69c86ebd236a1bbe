// What the desktop shows beside the windows, told to whoever watches it: the replay's state and the
// tests keep a record of it, the program itself does not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/message_types.h"

namespace kv {

class DesktopObserver {
 public:
  // A message box opened; and the same box once it has its answer.
  virtual void BoxOpened(const MessageRecord& box) {}
  virtual void BoxAnswered(const MessageRecord& box) {}
  // A please-wait window shown, by its form name.
  virtual void WaitShown(std::string_view form) {}
  virtual void Bell() {}
  // Ctrl+Insert copied this text to the clipboard.
  virtual void TextCopied(const std::string& text) {}
  // F2 saved the picture shown under this name.
  virtual void PictureSaved(const std::string& name) {}

 protected:
  virtual ~DesktopObserver() = default;
};

// Keeps everything: the message boxes in the order they opened, with their answers.
class DesktopRecorder : public DesktopObserver {
 public:
  void BoxOpened(const MessageRecord& box) override { messages_.push_back(box); }
  void BoxAnswered(const MessageRecord& box) override {
    for (MessageRecord& m : messages_)
      if (m.number == box.number) m.answer = box.answer;
  }
  void WaitShown(std::string_view form) override { waits_.emplace_back(form); }
  void Bell() override { ++bells_; }
  void PictureSaved(const std::string& name) override { saved_.push_back(name); }
  void TextCopied(const std::string& text) override { copied_.push_back(text); }

  const std::vector<MessageRecord>& messages() const { return messages_; }
  const std::vector<std::string>& waits() const { return waits_; }
  int bells() const { return bells_; }
  const std::vector<std::string>& saved() const { return saved_; }
  const std::vector<std::string>& copied() const { return copied_; }

 private:
  std::vector<MessageRecord> messages_;
  std::vector<std::string> waits_;
  int bells_ = 0;
  std::vector<std::string> saved_;
  std::vector<std::string> copied_;
};

}  // namespace kv
