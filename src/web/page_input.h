// The page's input turned into the desktop's events, and the desktop shown on the page before each
// wait; the page's own keys (Ctrl+Insert copies the focused field, F2 on a picture downloads it).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>

#include "toolkit/cell_screen.h"
#include "toolkit/event_source.h"
#include "toolkit/keys.h"
#include "web/browser_keys.h"
#include "web/page_frame.h"
#include "web/page_host.h"

namespace kv {

class Application;
class DesktopRecorder;

class PageInput : public EventSource {
 public:
  explicit PageInput(PageHost& host) : host_(host) {}
  InputEvent Next(Desktop& desktop) override;
  void Present(Desktop& desktop) override {
    Show(desktop);
    host_.Paint();
  }

  // Shows the desktop as it is now, painting what changed.
  void Show(Desktop& desktop);
  // Shows a cell screen of the page's own (the notice after the program has ended).
  void ShowScreen(const CellScreen& screen);
  // The pixels shown now.
  const PageFrame& frame() const { return frame_; }
  // Hands the files the program has written since the last call to the page, to keep them.
  void KeepFiles();
  // Whether the page asked for a new run (which ended the last one); asking again starts afresh.
  bool TakeRestart() { return std::exchange(restart_, false); }

 private:
  void Put(const PixelRect& changed);
  // An input of the page as the desktop's event; false when it is none (or used up here).
  bool Translate(const PageEvent& e, Desktop& desktop, InputEvent& out);

  PageHost& host_;
  PageFrame frame_;
  CellScreen screen_;
  std::deque<InputEvent> pending_;  // the rest of a paste
  bool status_shown_ = false;
  bool restart_ = false;
  int shown_height_ = 0;
  // The files kept by the page as last handed over: size and modification time.
  std::map<std::string, std::pair<long long, long long>> files_;
};

// The program in the page: run after run (the page offers to start it again once it has ended).
class PageProgram {
 public:
  explicit PageProgram(PageHost& host) : host_(host), input_(host) {}
  // Runs until the page's input ends (only a test's page ends it: it throws InputExhausted).
  void Run();
  // The run's state as the replay tool prints it, and the screen's 25 rows; empty before the first run.
  std::string State();
  std::string Screen();
  const PageFrame& frame() const { return input_.frame(); }
  // Where the run is, for deciding which keys the page keeps from the browser; `behind` when keys are
  // queued that it has not handled yet.
  KeyPlace Place(bool behind) const;
  // How many windows besides the main one are open (0 between runs).
  int WindowsOpen() const;
  // The open menu's title and highlighted item, a line each; empty with no menu open.
  std::string OpenMenu() const;

 private:
  void RunAgainAndAgain();
  PageHost& host_;
  PageInput input_;
  Application* app_ = nullptr;
  const DesktopRecorder* records_ = nullptr;
};

}  // namespace kv
