// Box types and answers printed by name in the tests' failures and notes: "Answer::kCancel".
#pragma once

#include <ostream>

#include "toolkit/message_types.h"

namespace kv {

inline std::ostream& operator<<(std::ostream& os, BoxType t) {
  switch (t) {
    case BoxType::kOk:
      return os << "BoxType::kOk";
    case BoxType::kOkCancel:
      return os << "BoxType::kOkCancel";
    case BoxType::kYesNo:
      return os << "BoxType::kYesNo";
  }
  return os << "BoxType(" << BoxTypeCode(t) << ")";
}

inline std::ostream& operator<<(std::ostream& os, Answer a) {
  switch (a) {
    case Answer::kOk:
      return os << "Answer::kOk";
    case Answer::kCancel:
      return os << "Answer::kCancel";
    case Answer::kYes:
      return os << "Answer::kYes";
    case Answer::kNo:
      return os << "Answer::kNo";
  }
  return os << "Answer(" << AnswerCode(a) << ")";
}

}  // namespace kv
