// What a message box is asked for and answers, and the record of one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kv {

// Message box types and their answers; the replay's state and the page print them by these numbers.
enum class BoxType { kOk = 0, kOkCancel = 1, kYesNo = 4 };
enum class Answer { kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };
constexpr int BoxTypeCode(BoxType t) {
  return static_cast<int>(t);
}
constexpr int AnswerCode(Answer a) {
  return static_cast<int>(a);
}

struct MessageRecord {
  std::string title;
  std::string text;  // lines joined by "\r"
  BoxType type = BoxType::kOk;
  std::optional<Answer> answer;
  size_t number = 0;  // the boxes of a run counted from 1 as they open
};

}  // namespace kv
