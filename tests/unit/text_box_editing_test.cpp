// Editing in a text box works around the caret, never on the whole text: random keys over Cyrillic,
// Latin and signs compared with a plain model that edits the whole text as characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "base/utf8.h"
#include "support/no_services.h"
#include "toolkit/desktop.h"
#include "toolkit/keys.h"

namespace kv {
namespace {

using testing::NoServices;

const FormDef kForm{
    .name = "F",
    .title = "F",
    .height = 5,
    .width = 30,
    .controls = {{0, Kind::kTextBox, "Text1", -1, 1, 1, 1, 8, "", Color::kCyan, Color::kBlack}},
};

struct Model {
  std::u32string text;
  int caret = 0;
};

class TextBoxEditing : public ::testing::Test {
 protected:
  NoServices services;
  Desktop desktop{services};
  Form& form = desktop.Load(kForm, nullptr);
  Control& box = form.Get("Text1");

  void ExpectNumberAsRead(const std::string& step) {
    auto reading = [](auto read) -> std::string {
      try {
        char text[64];
        std::snprintf(text, sizeof text, "%a", read());
        return text;
      } catch (const RunError& e) {
        return "error " + std::to_string(e.code());
      }
    };
    ASSERT_EQ(reading([&] { return box.Number(); }), reading([&] { return ReadNumber(box.Text()); }))
        << step << ": " << box.Text();
  }

  void ExpectSame(const Model& m, const std::string& step) {
    ASSERT_EQ(box.Text(), ToUtf8(m.text)) << step;
    ASSERT_EQ(box.SelStart(), m.caret) << step;
    // What is shown from any character is the text's own characters from there.
    for (int from : {0, m.caret / 2, m.caret, static_cast<int>(m.text.size())})
      ASSERT_EQ(box.TextFrom(from, 8), m.text.substr(from, 8)) << step << " from " << from;
  }
};

TEST_F(TextBoxEditing, RandomKeysAgreeWithWholeTextEditing) {
  const std::u32string alphabet = U"0123.5eDЖжёЁ¤±Ωx ";
  std::mt19937 random(20261224);
  Model m;
  for (int step = 0; step < 4000; ++step) {
    const int what = static_cast<int>(random() % 10);
    std::string name = "step " + std::to_string(step);
    if (what < 4) {
      char32_t ch = alphabet[random() % alphabet.size()];
      box.TypeChar(ch);
      m.text.insert(m.text.begin() + m.caret, ch);
      ++m.caret;
    } else if (what == 4) {
      box.TypeChar(8);
      if (m.caret > 0) m.text.erase(--m.caret, 1);
    } else if (what == 5) {
      box.EditKey(key::kDelete);
      if (m.caret < static_cast<int>(m.text.size())) m.text.erase(m.caret, 1);
    } else if (what == 6) {
      box.EditKey(key::kLeft);
      if (m.caret > 0) --m.caret;
    } else if (what == 7) {
      box.EditKey(key::kRight);
      if (m.caret < static_cast<int>(m.text.size())) ++m.caret;
    } else if (what == 8) {
      const bool home = random() % 2;
      box.EditKey(home ? key::kHome : key::kEnd);
      m.caret = home ? 0 : static_cast<int>(m.text.size());
    } else {
      int pos = static_cast<int>(random() % (m.text.size() + 3));
      box.SetSelStart(pos);
      m.caret = std::min(pos, static_cast<int>(m.text.size()));
    }
    ExpectSame(m, name);
    if (random() % 3 == 0) ExpectNumberAsRead(name);
    // The caret is in view, and the box never scrolls past what fills it.
    const int length = static_cast<int>(m.text.size());
    if (length > 8) {
      ASSERT_LE(box.ScrollOffset(), box.SelStart()) << name;
      ASSERT_GT(box.ScrollOffset() + 8, box.SelStart()) << name;
      ASSERT_LE(box.ScrollOffset(), length - 7) << name;
    }
  }
}

// A long number edited at its end (typed on, Backspace, Backspace held down), read at random moments:
// the box's number is always ReadNumber of its text, though the box reads only what changed.
TEST_F(TextBoxEditing, NumberFollowsEditsAtTheEndOfALongText) {
  std::mt19937 random(20270103);
  const std::string digits = "0000000123456789.e-";
  for (int step = 0; step < 20000; ++step) {
    const std::string name = "step " + std::to_string(step);
    const int what = static_cast<int>(random() % 20);
    if (what < 11) {
      box.TypeChar(static_cast<char32_t>(digits[random() % digits.size()]));
    } else if (what < 19) {
      box.TypeChar(8);
    } else {
      for (int n = static_cast<int>(random() % 600); n > 0; --n) box.TypeChar(8);
    }
    if (random() % 4 == 0) ExpectNumberAsRead(name);
  }
}

TEST_F(TextBoxEditing, TextSetByCodeWithBrokenBytesEditsByTheCharactersShown) {
  // Broken bytes become the characters they read as; the caret steps over each of them whole.
  box.SetText(std::string("1\xD0") + "2");
  Model m{FromUtf8(box.Text()), static_cast<int>(FromUtf8(box.Text()).size())};
  ExpectSame(m, "set");
  box.EditKey(key::kLeft);
  box.EditKey(key::kLeft);
  box.TypeChar(U'ж');
  m.caret -= 2;
  m.text.insert(m.text.begin() + m.caret, U'ж');
  ++m.caret;
  ExpectSame(m, "typed");
  box.EditKey(key::kDelete);
  m.text.erase(m.caret, 1);
  ExpectSame(m, "deleted");
}

}  // namespace
}  // namespace kv
