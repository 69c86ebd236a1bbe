// What a message box is asked for and answers, and the record of one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kv {

struct MessageRecord {
  std::string title;
  std::string text;  // lines joined by "\r"
  int type = 0;
  std::optional<int> answer;
  size_t number = 0;  // the boxes of a run counted from 1 as they open
};

// Message box types and their answers.
enum class BoxType { kOk = 0, kOkCancel = 1, kYesNo = 4 };
enum class Answer { kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };

// The same by number, for the windows that have not named them yet.
namespace mb {
inline constexpr int kOk = 0;
inline constexpr int kOkCancel = 1;
inline constexpr int kYesNo = 4;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;
}  // namespace mb

}  // namespace kv
