// Random key sequences over every window of the menu: the program never crashes, never leaves a
// message box unanswerable and never shows a result field with an impossible text.
#include <random>

#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const char* const kTokens[] = {
    "\"0\"",  "\"1\"",   "\"5\"",   "\"9\"",  "\".\"",     "\"-\"",    "\"e\"",   "\"+\"",
    "\"*\"",  "\"/\"",   "\"=\"",   "\"%\"",  "\"1e308\"", "\"&H7F\"", "\"a\"",   "\"ж\"",
    "\",\"",  "<Enter>", "<Enter>", "<Tab>",  "<S-Tab>",   "<Left>",   "<Right>", "<Up>",
    "<Down>", "<BS>",    "<Del>",   "<Home>", "<End>",     "<PgUp>",   "<PgDn>",  "<Space>",
    "<F1>",   "<Esc>",   "<C-F6>",  "<C-F4>", "<C-F7>",    "<C-F8>",   "<C-F9>",  "<C-F10>",
    "<C-F5>", "<F10>",   "<A-М>",   "<A-С>",  "<A-Р>",     "<A-Ч>",    "<Ins>",
};

// Opens a window from the menu: a menu title and one of its letters.
const char* const kOpeners[] = {
    "<A-М> \"к\"", "<A-М> \"д\"",
    "<A-М> \"с\"", "<A-М> \"п\"",
    "<A-С> \"о\"", "<A-С> \"н\"",
    "<A-С> \"р\"", "<A-С> \"п\"",
    "<A-С> \"в\"", "<A-С> \"1\"",
    "<A-С> \"х\"", "<A-Р> \"з\"",
    "<A-Р> \"с\"", "<A-Р> \"и\"",
    "<A-Р> \"м\"", "<A-Р> \"п\"",
    "<A-Р> \"т\"", "<A-Р> \"э\"",
    "<A-Р> \"р\"", "<A-Ч> \"п\" <Enter>",
    "<A-Ч> \"т\"", "<A-Ч> \"п\" \"п\" <Enter>",
    "<A-Ч> \"ф\"", "<A-Ч> \"р\"",
    "<A-Ч> \"г\"",
};

TEST(Robustness, RandomKeysInEveryWindowNeverCrash) {
  std::mt19937 rng(20261222);
  for (const char* opener : kOpeners) {
    for (int round = 0; round < 6; ++round) {
      std::string script = std::string(opener) + " ";
      for (int i = 0; i < 60; ++i) {
        int pick = static_cast<int>(rng() % (std::size(kTokens) + 3));
        if (pick >= static_cast<int>(std::size(kTokens))) {
          // The column is drawn first, the row second: the draws are sequenced, so that every compiler
          // and processor types the same scripts.
          const unsigned column = rng() % 80;
          const unsigned row = rng() % 25;
          script += "<Click " + std::to_string(row) + " " + std::to_string(column) + "> ";
        } else {
          script += std::string(kTokens[pick]) + " ";
        }
      }
      Played run = Play(script);
      for (const auto& w : run.state["windows"]) {
        for (const auto& c : w["controls"]) {
          if (c["kind"] != "textbox") continue;
          std::string t = c["text"];
          // No window writes "inf" or "nan" into a field.
          EXPECT_EQ(t.find("inf"), std::string::npos) << script;
          EXPECT_EQ(t.find("nan"), std::string::npos) << script;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kv::testing
