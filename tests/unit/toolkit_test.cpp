// The window toolkit on its own: event order, focus and tab order, option groups, lists, message boxes,
// window control keys and menus.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "support/message_printing.h"
#include "support/no_services.h"
#include "toolkit/cell_screen.h"
#include "toolkit/desktop.h"
#include "toolkit/graphics.h"
#include "toolkit/message_box.h"

namespace kv {
namespace {

using testing::NoServices;

// Feeds queued input; stops the loop when the queue is empty.
class QueueSource : public EventSource {
 public:
  // Tests that call Run fill this first. The main loop and a message box waiting inside a handler
  // both draw from it, so one queue can hold the key that opens a box and the keys that answer it.
  std::deque<InputEvent> queue;
  InputEvent Next(Desktop&) override {
    // Run has no other way to end while a window stays open and nobody quits, so the tests that
    // use this source catch InputExhausted around Run.
    if (queue.empty()) throw InputExhausted{};
    InputEvent e = queue.front();
    queue.pop_front();
    return e;
  }
  void Present(Desktop&) override { ++presented; }
  int presented = 0;
};

// A control outside an array has index -1 and gives its bare name. An array element gets its index
// appended with no separator, so "Text10" in the logs is Text1 with index 0 and "Option11" is
// Option1 with index 1.
std::string Name(const Control& c) {
  return c.index() < 0 ? c.name() : c.name() + std::to_string(c.index());
}

// Writes every event as a line; optional reactions make the scenarios.
class Recorder : public FormHandler {
 public:
  // The log belongs to the fixture, not to the handler, so windows loaded one after another write
  // into the same list and a test can still read it once the window is unloaded.
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}
  // Each reaction runs after its event has been logged. A reaction that closes the window does not
  // return, and the line of the event that set it off must be in the log by then. An empty one is
  // skipped.
  std::function<void(Control&, int)> on_key_down, on_key_up;
  std::function<void(Control&)> on_click, on_got_focus, on_change;
  void Click(Control& c) override {
    log_.push_back("Click " + Name(c));
    if (on_click) on_click(c);
  }
  void FormClick() override { log_.push_back("FormClick"); }
  void Change(Control& c) override {
    log_.push_back("Change " + Name(c) + " " + c.Text());
    if (on_change) on_change(c);
  }
  void GotFocus(Control& c) override {
    log_.push_back("GotFocus " + Name(c));
    if (on_got_focus) on_got_focus(c);
  }
  void LostFocus(Control& c) override { log_.push_back("LostFocus " + Name(c)); }
  void KeyDown(Control& c, int code, int) override {
    log_.push_back("KeyDown " + Name(c) + " " + std::to_string(code));
    if (on_key_down) on_key_down(c, code);
  }
  // The character comes by reference and is left as it is, so the key that was pressed goes on to
  // edit the text.
  void KeyPress(Control& c, char32_t& ch) override {
    log_.push_back("KeyPress " + Name(c) + " " + std::to_string(static_cast<int>(ch)));
  }
  void KeyUp(Control& c, int code, int) override {
    log_.push_back("KeyUp " + Name(c) + " " + std::to_string(code));
    if (on_key_up) on_key_up(c, code);
  }
  void MenuClick(const std::string& name) override { log_.push_back("Menu " + name); }

 private:
  std::vector<std::string>& log_;
};

// The first number of a control is its place in the tab order, and it differs from the order of
// the list on purpose of the checks: the text boxes stand first here but have 3 and 4, while the
// frame has 0 and the two options 1 and 2.
const FormDef kForm{
    .name = "F",
    .title = "Test",
    .top = 1,
    .left = 1,
    .height = 12,
    .width = 40,
    .controls =
        {
            {3, Kind::kTextBox, "Text1", 0, 1, 1, 1, 6, "", Color::kCyan, Color::kBlack},
            {4, Kind::kTextBox, "Text1", 1, 2, 1, 1, 6, "", Color::kCyan, Color::kBlack},
            {0, Kind::kFrame, "Frame1", -1, 4, 1, 3, 30, "Choose"},
            {.tab = 1,
             .kind = Kind::kOption,
             .name = "Option1",
             .index = 0,
             .left = 1,
             .width = 3,
             .value = true,
             .container = {"Frame1"}},
            {.tab = 2,
             .kind = Kind::kOption,
             .name = "Option1",
             .index = 1,
             .left = 6,
             .width = 3,
             .container = {"Frame1"}},
            {5, Kind::kLabel, "Label1", -1, 1, 10, 1, 10, "label"},
            {6, Kind::kButton, "Command1", -1, 8, 1, 1, 10, "Go"},
            {7, Kind::kList, "List1", -1, 1, 20, 5, 10, ""},  // bordered: three item rows
        },
};

// Input goes straight to Desktop::Dispatch through the helpers below, and Run is called only by
// the tests that need a source of events. The services and the observer are declared before the
// desktop, which is given references to them, so they are built before it and destroyed after it.
class ToolkitTest : public ::testing::Test {
 protected:
  NoServices services;
  DesktopRecorder records;
  Desktop desktop{services};
  QueueSource source;
  std::vector<std::string> log;
  Recorder* rec = nullptr;
  Form* form = nullptr;

  // Some tests call this again to get a fresh window in the middle of a test. Each call points
  // `form` and `rec` to the new window and its new handler, which has no reactions set; the log is
  // not cleared.
  void SetUp() override {
    desktop.Watch(&records);
    // The handler is made inside Load, so `rec` is already set when Show raises the first
    // GotFocus. The returned pointer hands over ownership; `rec` only borrows the handler.
    form = &desktop.Load(kForm, [this](Form&) {
      auto r = std::make_unique<Recorder>(log);
      rec = r.get();
      return r;
    });
    desktop.Show(*form);
  }
  // The default index of -1 is the one that controls outside an array are defined with; for Text1
  // and Option1 the index has to be given.
  Control& C(const char* name, int index = -1) { return form->Get(name, index); }
  void Key(KeyInput k) { desktop.Dispatch(InputEvent::Key(k)); }
  // Each character is a whole keystroke with its own KeyDown, KeyPress, Change and KeyUp, not a
  // piece of text put in at once.
  void Type(const std::u32string& s) {
    for (char32_t ch : s) Key(KeyFromChar(ch));
  }
  // The name must be one that NamedKey knows: for others, such as "F13", it returns an empty
  // optional, which must not be dereferenced.
  void Named(const char* name, int shift = 0) { Key(*NamedKey(name, shift)); }
  // Row and column are cells of the screen counted from 0, not of the window. Press and release
  // fall on the same cell, which a button needs to take them for a click.
  void Click(int row, int col) {
    desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kPress, row, col}));
    desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kRelease, row, col}));
  }
};

TEST_F(ToolkitTest, OpensWithFocusOnFirstTabStop) {
  // The frame has the lowest tab number, 0, but takes no focus, so the first stop is the option
  // with number 1.
  EXPECT_EQ(desktop.FocusedControl(), &C("Option1", 0));
  EXPECT_EQ(log, (std::vector<std::string>{"GotFocus Option10"}));
}

TEST_F(ToolkitTest, KeyEventsComeInOrderAndEditTheTextBox) {
  C("Text1", 0).SetFocus();
  // SetFocus has just logged a LostFocus and a GotFocus; they are dropped so that the expected
  // list holds the events of the key alone.
  log.clear();
  Type(U"5");
  EXPECT_EQ(log, (std::vector<std::string>{"KeyDown Text10 53", "KeyPress Text10 53", "Change Text10 5",
                                           "KeyUp Text10 53"}));
  log.clear();
  Named("BS");
  // Change is logged with the text left after the edit. The box is empty by now, hence the blank
  // at the end of "Change Text10 ".
  EXPECT_EQ(log, (std::vector<std::string>{"KeyDown Text10 8", "KeyPress Text10 8", "Change Text10 ",
                                           "KeyUp Text10 8"}));
}

TEST_F(ToolkitTest, EditingKeysMoveTheCaretAndDelete) {
  Control& t = C("Text1", 0);
  t.SetFocus();
  Type(U"1234");
  Named("Home");
  Named("Del");
  EXPECT_EQ(t.Text(), "234");
  Named("End");
  Named("Left");
  // After "234", End puts the caret at 3 and Left at 2, so the x goes between 3 and 4 and the
  // caret ends up after it, at 3.
  Type(U"x");
  EXPECT_EQ(t.Text(), "23x4");
  EXPECT_EQ(t.SelStart(), 3);
  // Exactly as wide as the box: shown whole.
  t.SetText("123456");
  // The caret stands at 6 here, one past the last of the six cells, and that alone must not scroll
  // a text that fits.
  EXPECT_EQ(t.ScrollOffset(), 0);
  // Wider than the box (6 cells): the view scrolls to keep the caret visible.
  Named("End");
  Type(U"56789");
  EXPECT_GT(t.ScrollOffset(), 0);
  // The text now has 11 characters with the caret at 11. For the caret to fall on one of the cells
  // 0 to 5, the view has to start at character 6 or later.
  EXPECT_LE(t.SelStart() - t.ScrollOffset(), 5);
}

TEST_F(ToolkitTest, AFieldDisabledWhileFocusedIsNotEdited) {
  Control& t = C("Text1", 0);
  t.SetFocus();
  Type(U"12");
  // Disabling a field does not take the focus from it, so the keys below still reach it and the
  // editing itself has to refuse them. Typing, Backspace and Del are each tried; Home comes before
  // Del because at the end of the text Del would have nothing to delete.
  t.SetEnabled(false);
  Type(U"3");
  Named("BS");
  Named("Home");
  Named("Del");
  EXPECT_EQ(t.Text(), "12");
}

TEST_F(ToolkitTest, APointTypedInsideTheTextDeletesNothing) {
  Control& t = C("Text1", 0);
  t.SetFocus();
  Type(U"1234");
  Named("Home");
  Named("Right");
  // The point arrives with key code 46, which is also the number of the Delete key among the
  // Windows key codes. A box that went by the code alone would remove the 2 here.
  Type(U".");
  EXPECT_EQ(t.Text(), "1.234");
  EXPECT_EQ(t.SelStart(), 2);
}

TEST_F(ToolkitTest, SettingTextFromCodeRaisesChangeAndPutsCaretAtEnd) {
  Control& t = C("Text1", 0);
  t.SetFocus();
  log.clear();
  t.SetText("42");
  EXPECT_EQ(log, (std::vector<std::string>{"Change Text10 42"}));
  EXPECT_EQ(t.SelStart(), 2);
  t.SetText("42");  // the same text: nothing changes, nothing is raised
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ToolkitTest, KeyUpGoesToTheControlThatReceivedTheFocus) {
  C("Text1", 0).SetFocus();
  // The name matches both text boxes, but KeyDown comes once per key, so the focus moves once.
  // What is left of the same key, KeyPress as well as KeyUp, then goes to the box that has the
  // focus now.
  rec->on_key_down = [&](Control& c, int code) {
    if (code == 13 && c.name() == "Text1") C("Text1", 1).SetFocus();
  };
  log.clear();
  Named("Enter");
  EXPECT_EQ(log, (std::vector<std::string>{"KeyDown Text10 13", "LostFocus Text10", "GotFocus Text11",
                                           "KeyPress Text11 13", "KeyUp Text11 13"}));
}

TEST_F(ToolkitTest, UnloadingInAHandlerEndsTheKey) {
  C("Text1", 0).SetFocus();
  // Nothing follows KeyDown: no KeyPress, Change, KeyUp, nor even a LostFocus. This was the only
  // window, so closing it also ends the program.
  rec->on_key_down = [&](Control&, int) { form->Unload(); };
  log.clear();
  Type(U"7");
  EXPECT_EQ(log, (std::vector<std::string>{"KeyDown Text10 55"}));
  EXPECT_FALSE(desktop.running());
}

// A window closed from inside one of its handlers: whatever of the handlers and of the toolkit's own
// handling of the event would follow is dropped, and the next event is handled as usual.
TEST_F(ToolkitTest, ClosingInANestedHandlerUnwindsToTheDispatcher) {
  // Loaded without a handler, so it adds nothing to the log, and not shown until the first window
  // has closed. It stands for the rest of the program, which must go on working.
  Form& other = desktop.Load(kForm, nullptr);
  bool ran_on = false;
  // "closing" is logged before Unload because Unload, called inside a handler of its own window,
  // must not come back. If it did, the next line would set `ran_on`.
  const auto close = [&] {
    log.push_back("closing");
    form->Unload();
    ran_on = true;
  };
  // `arm` may move the focus and so raise events of its own. It runs before the log is cleared,
  // and only what `event` causes is judged.
  struct Case {
    const char* what;
    std::function<void()> arm;  // makes a handler close the window
    std::function<void()> event;
  };
  const Case cases[] = {
      {"Change raised by SetText in a Click",
       [&] {
         rec->on_change = [&](Control&) { close(); };
         rec->on_click = [&](Control&) {
           // SetText raises Change at once, within the Click handler, so the close happens two
           // handlers deep and both have to be abandoned. The outer one sets `ran_on` too if it
           // gets control back.
           C("Text1", 1).SetText("x");
           ran_on = true;
         };
       },
       [&] { Click(C("Command1").ScreenRow(), C("Command1").ScreenCol()); }},
      {"GotFocus of the text box clicked on", [&] { rec->on_got_focus = [&](Control&) { close(); }; },
       [&] { Click(C("Text1", 1).ScreenRow(), C("Text1", 1).ScreenCol()); }},
      {"KeyDown, before the character is typed",
       [&] {
         C("Text1", 0).SetFocus();
         rec->on_key_down = [&](Control&, int) { close(); };
       },
       [&] { Type(U"7"); }},
      {"KeyUp after a message box",
       [&] {
         C("Text1", 0).SetFocus();
         rec->on_key_up = [&](Control&, int) {
           // The key is dispatched directly, with no source running to answer the box. The box
           // still has to return, since "closing" is expected in the log after it.
           desktop.MessageBox("close?", BoxType::kOk, "T");
           close();
         };
       },
       [&] { Named("Enter"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case has closed its window, so each case opens a new one, with a handler free
    // of the earlier reactions.
    SetUp();
    c.arm();
    log.clear();
    ran_on = false;
    // The unwinding has to stop inside Dispatch: whoever feeds the events sees an ordinary return.
    ASSERT_NO_THROW(c.event());
    EXPECT_FALSE(form->loaded());
    EXPECT_FALSE(ran_on) << "the handler went on after the close";
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "closing") << "events after the close";
    // A closed window can still be asked about its state and its controls, which this check and
    // the one of loaded() rely on.
    EXPECT_EQ(C("Text1", 0).Text(), "") << "the key was typed into the closed window";
    // The program goes on: the other window takes keys.
    desktop.Show(other);
    other.Get("Text1", 0).SetFocus();
    Type(U"5");
    EXPECT_EQ(other.Get("Text1", 0).Text(), "5");
    // The same second window serves each case, and the next one again expects exactly "5" in it.
    other.Get("Text1", 0).SetText("");
  }
}

// Ending the program while a handler waits in a message box or a picture: the handler does not go on.
TEST_F(ToolkitTest, EndingTheProgramInANestedLoopUnwindsTheHandler) {
  // Ends the program at the moment a nested loop asks for input, while the Click handler is still
  // waiting in that loop. The blank event is there only to satisfy the return type.
  struct QuittingSource : EventSource {
    InputEvent Next(Desktop& d) override {
      d.Quit();
      return {};
    }
    void Present(Desktop&) override {}
  } quitting;
  GraphicsScreen picture;
  for (bool box : {true, false}) {
    // The first round ends with the desktop no longer running, so the second starts from a newly
    // opened window.
    SetUp();
    bool ran_on = false;
    rec->on_click = [&](Control&) {
      if (box) {
        desktop.MessageBox("wait", BoxType::kOkCancel, "T");
      } else {
        desktop.ShowPicture(picture);
      }
      ran_on = true;
    };
    C("Command1").SetFocus();
    // The space clicks the button; the next input the box waits for ends the program.
    struct Script : EventSource {
      bool sent = false;
      EventSource* quit;
      InputEvent Next(Desktop& d) override {
        // exchange returns the old value and sets the flag in one step: the first call gives the
        // Space, and each later one, made from the nested loop, goes to the quitting source.
        if (!std::exchange(sent, true)) return InputEvent::Key(*NamedKey("Space"));
        return quit->Next(d);
      }
      void Present(Desktop&) override {}
    } script;
    script.quit = &quitting;
    ASSERT_NO_THROW(desktop.Run(script));
    EXPECT_FALSE(ran_on) << (box ? "box" : "picture");
    EXPECT_FALSE(desktop.running());
  }
}

TEST_F(ToolkitTest, AWindowThatClosesItselfAsItLoadsIsLoadedNoMore) {
  // The handler needs the window while Load is still running, before the caller has got it back,
  // so it is given the reference that the factory receives.
  struct ClosingAtLoad : FormHandler {
    Form& form;
    bool ran_on = false;
    explicit ClosingAtLoad(Form& f) : form(f) {}
    void Load() override {
      form.Unload();
      ran_on = true;
    }
  };
  ClosingAtLoad* handler = nullptr;
  Form* loaded = nullptr;
  // Load returns normally even though the window closed itself on the way, and the reference it
  // returns can still be queried. The handler also has to outlive the unload, as its flag is read
  // below.
  ASSERT_NO_THROW(loaded = &desktop.Load(kForm, [&](Form& f) {
    auto h = std::make_unique<ClosingAtLoad>(f);
    handler = h.get();
    return h;
  }));
  EXPECT_FALSE(loaded->loaded());
  EXPECT_FALSE(handler->ran_on);
  // Outside any handler an unload is only an unload.
  EXPECT_NO_THROW(form->Unload());
}

// The records of the boxes, the waits and the bell reach an attached observer only.
TEST_F(ToolkitTest, TheObserverHearsOfBoxesWaitsAndTheBell) {
  DesktopRecorder late;
  // There is one observer at a time: this takes the place of the one attached in SetUp, whose list
  // of messages must therefore stay empty.
  desktop.Watch(&late);
  rec->on_click = [&](Control&) {
    desktop.Bell();
    // This Unload has to return, unlike that of the window whose handler is running, because the
    // two boxes after it are expected to open. The observer keeps the name of the wait window
    // after it is gone.
    desktop.ShowWait(kForm).Unload();
    desktop.MessageBox("first", BoxType::kYesNo, "T");
    desktop.MessageBox("second", BoxType::kOk, "T");
  };
  struct Answers : EventSource {
    int step = 0;
    InputEvent Next(Desktop&) override {
      // The first event goes to the main loop and opens the boxes; the next two are asked for by
      // the boxes themselves. The letter answers the Yes/No box without Enter. One more request
      // means the handler is done, and the exception ends Run.
      switch (step++) {
        case 0:
          return InputEvent::Key(*NamedKey("Space"));  // clicks the button
        case 1:
          return InputEvent::Key(KeyFromChar(U'n'));
        case 2:
          return InputEvent::Key(*NamedKey("Enter"));
        default:
          throw InputExhausted{};
      }
    }
    void Present(Desktop&) override {}
  } answers;
  C("Command1").SetFocus();
  try {
    desktop.Run(answers);
  } catch (const InputExhausted&) {
  }
  ASSERT_EQ(late.messages().size(), 2u);
  EXPECT_EQ(late.messages()[0].text, "first");
  EXPECT_EQ(late.messages()[0].answer, Answer::kNo);
  EXPECT_EQ(late.messages()[1].text, "second");
  EXPECT_EQ(late.messages()[1].answer, Answer::kOk);
  EXPECT_EQ(late.waits(), (std::vector<std::string>{"F"}));
  EXPECT_EQ(late.bells(), 1);
  EXPECT_TRUE(records.messages().empty()) << "the observer detached still heard";
  desktop.Watch(nullptr);
  desktop.Bell();
  EXPECT_EQ(late.bells(), 1);
}

TEST_F(ToolkitTest, TabOrderSkipsDisabledAndTreatsAnOptionGroupAsOneStop) {
  C("Text1", 0).SetEnabled(false);
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    Named("Tab");
    seen.push_back(Name(*desktop.FocusedControl()));
  }
  // From the option group, tab number 1, the walk goes to 4, 6 and 7 and wraps around to the
  // group. Number 3 is disabled, the label with 5 is no stop, and the second option with 2 is not
  // visited by itself.
  EXPECT_EQ(seen, (std::vector<std::string>{"Text11", "Command1", "List1", "Option10", "Text11"}));
  Named("Tab", kShiftMask);
  EXPECT_EQ(desktop.FocusedControl(), &C("Option1", 0));
  Named("Tab", kShiftMask);
  EXPECT_EQ(desktop.FocusedControl(), &C("List1"));
  // The focus on no tab stop (its field disabled under it): Shift+Tab goes to the last stop, Tab to the
  // first.
  C("Text1", 1).SetFocus();
  C("Text1", 1).SetEnabled(false);
  Named("Tab", kShiftMask);
  EXPECT_EQ(desktop.FocusedControl(), &C("List1"));
  C("Text1", 1).SetEnabled(true);
  C("Text1", 1).SetFocus();
  C("Text1", 1).SetEnabled(false);
  Named("Tab");
  EXPECT_EQ(desktop.FocusedControl(), &C("Option1", 0));
}

TEST_F(ToolkitTest, ArrowsMoveWithinTheOptionGroupGotFocusBeforeClick) {
  log.clear();
  Named("Right");
  // The arrow moves the focus between KeyDown and KeyUp, so the two reach different buttons. It
  // stands for no character, so there is no KeyPress.
  EXPECT_EQ(log, (std::vector<std::string>{"KeyDown Option10 39", "LostFocus Option10", "GotFocus Option11",
                                           "Click Option11", "KeyUp Option11 39"}));
  EXPECT_TRUE(C("Option1", 1).Value());
  EXPECT_FALSE(C("Option1", 0).Value());
  Named("Right");  // wraps around the group
  EXPECT_TRUE(C("Option1", 0).Value());
  // The group's tab stop is the selected button.
  C("Option1", 1).SetValue(true);
  C("Text1", 0).SetFocus();
  Named("Tab", kShiftMask);
  EXPECT_EQ(desktop.FocusedControl(), &C("Option1", 1));
}

TEST_F(ToolkitTest, AnOptionIsAlreadySelectedWhenItsGotFocusRuns) {
  std::vector<bool> selected;
  rec->on_got_focus = [&](Control& c) {
    // With two buttons in the group, 1 - index is the other one. The entry is true only if the new
    // button is already on and the old one already off when GotFocus runs.
    if (c.kind() == Kind::kOption) selected.push_back(c.Value() && !C("Option1", 1 - c.index()).Value());
  };
  Named("Right");                                                   // by the arrow key
  Click(C("Option1", 0).ScreenRow(), C("Option1", 0).ScreenCol());  // by the mouse
  EXPECT_EQ(selected, (std::vector<bool>{true, true}));
  EXPECT_TRUE(C("Option1", 0).Value());
}

TEST_F(ToolkitTest, EnterOnAButtonRaisesNoClickSpaceDoes) {
  C("Command1").SetFocus();
  log.clear();
  Named("Enter");
  EXPECT_EQ(log,
            (std::vector<std::string>{"KeyDown Command1 13", "KeyPress Command1 13", "KeyUp Command1 13"}));
  log.clear();
  Named("Space");
  // The click is the last event of the key, so a handler of KeyPress or KeyUp runs before the
  // button acts.
  EXPECT_EQ(log.back(), "Click Command1");
}

TEST_F(ToolkitTest, MouseClicksFocusSelectAndPlaceTheCaret) {
  // Form at (1,1) with a border: client area starts at row 2, column 2.
  Control& t = C("Text1", 0);
  t.SetText("abcd");
  Click(3, 5);  // Text1(0) is at client row 1, column 1 -> screen row 3, column 3
  EXPECT_EQ(desktop.FocusedControl(), &t);
  // Column 5 is two cells into the box, which starts at column 3, so the caret goes between b and
  // c.
  EXPECT_EQ(t.SelStart(), 2);
  Click(7, 10);  // Option1(1): the frame's inside starts at row 7, column 4; the button is 6 further
  EXPECT_TRUE(C("Option1", 1).Value());
  log.clear();
  Click(12, 20);  // free area
  EXPECT_EQ(log, (std::vector<std::string>{"FormClick"}));
}

TEST_F(ToolkitTest, ListMovesWithKeysAndScrolls) {
  Control& list = C("List1");
  for (int i = 0; i < 10; ++i) list.AddItem("item " + std::to_string(i));
  list.SetFocus();
  log.clear();
  Named("Down");
  // Nothing was selected before, index -1, so the first Down selects item 0 instead of stepping
  // past it.
  EXPECT_EQ(list.ListIndex(), 0);
  // Entry 0 is the KeyDown; selecting an item by key raises Click just as the mouse would.
  EXPECT_EQ(log[1], "Click List1");
  Named("PgDn");
  // A page is the three visible rows, so the selection goes from 0 to 3.
  EXPECT_EQ(list.ListIndex(), 3);
  Named("End");
  EXPECT_EQ(list.ListIndex(), 9);
  // With ten items and three rows, item 9 on the last row means that 7 is on the first.
  EXPECT_EQ(list.TopItem(), 7);
  Named("Home");
  EXPECT_EQ(list.TopItem(), 0);
  // The bottom arrow of the scroll bar (rightmost column) scrolls without selecting.
  int row = list.ListFirstRow() + 2, col = list.ScreenCol() + list.width() - 1;
  Click(row, col);
  EXPECT_EQ(list.TopItem(), 1);
  EXPECT_EQ(list.ListIndex(), 0);
  Click(list.ListFirstRow() + 1, list.ListFirstCol());
  // The list shows items from 1 on by now, so its second row holds item 2.
  EXPECT_EQ(list.ListIndex(), 2);
  Click(list.ScreenRow(), list.ListFirstCol());  // the border selects nothing
  EXPECT_EQ(list.ListIndex(), 2);
  list.RemoveItem(2);
  EXPECT_EQ(list.ListCount(), 9);
}

TEST_F(ToolkitTest, MessageBoxWaitsForItsAnswer) {
  struct Case {
    BoxType type;
    std::vector<InputEvent> keys;
    Answer answer;
  };
  auto key = [](const char* n) { return InputEvent::Key(*NamedKey(n)); };
  auto ch = [](char32_t c) { return InputEvent::Key(KeyFromChar(c)); };
  // The first button is the chosen one when a box opens, as Enter alone shows. Tab, Right and Down
  // go on to the next button and Left goes back. A letter answers at once, in either case, and the
  // Russian initials of yes and no count as well.
  std::vector<Case> cases = {
      {BoxType::kOk, {key("Enter")}, Answer::kOk},
      {BoxType::kOk, {key("Esc")}, Answer::kOk},
      {BoxType::kOkCancel, {key("Tab"), key("Enter")}, Answer::kCancel},
      {BoxType::kOkCancel, {key("Esc")}, Answer::kCancel},
      {BoxType::kOkCancel, {key("Right"), key("Left"), key("Space")}, Answer::kOk},
      {BoxType::kYesNo, {key("Enter")}, Answer::kYes},
      {BoxType::kYesNo, {key("Esc"), ch(U'n')}, Answer::kNo},
      {BoxType::kYesNo, {ch(U'Д')}, Answer::kYes},
      {BoxType::kYesNo, {ch(U'н')}, Answer::kNo},
      {BoxType::kYesNo, {key("Down"), key("Enter")}, Answer::kNo},
  };
  // A source that answers the box from the case's keys while a handler waits in it.
  for (const Case& c : cases) {
    source.queue.assign(c.keys.begin(), c.keys.end());
    // Empty until the box returns, so a box that was never answered cannot be mistaken for one
    // answered with some value.
    std::optional<Answer> got;
    rec->on_click = [&](Control&) { got = desktop.MessageBox("line 1\rline 2", c.type, "Title"); };
    // Put in front of the answers: the main loop takes the Space, which clicks the button and
    // opens the box, and the box then takes the rest of the queue.
    source.queue.push_front(InputEvent::Key(*NamedKey("Space")));
    C("Command1").SetFocus();
    // Once the handler has returned the queue is empty, and the main loop's next request throws.
    // That is the normal end of each case.
    try {
      desktop.Run(source);
    } catch (const InputExhausted&) {
    }
    EXPECT_EQ(got, c.answer) << "type " << c.type;
    EXPECT_EQ(records.messages().back().text, "line 1\rline 2");
    EXPECT_EQ(records.messages().back().answer, c.answer);
  }
}

TEST_F(ToolkitTest, MessageBoxButtonsAnswerTheMouse) {
  // Presses the button, then clicks "Cancel" wherever the box shows it.
  struct ClickingSource : EventSource {
    int step = 0;
    InputEvent Next(Desktop& d) override {
      if (step++ == 0) return InputEvent::Key(*NamedKey("Space"));
      // The box gets a single click. If that does not answer it, the third request throws and
      // `got` stays empty.
      if (step > 2) throw InputExhausted{};
      CellScreen s;
      d.Render(s);
      for (int r = 0; r < kScreenRows; ++r) {
        // Searched as characters, not as UTF-8 bytes: one character is one cell, so the position
        // found is the screen column even after frame characters that take several bytes.
        std::u32string row = FromUtf8(s.RowText(r));
        auto at = row.find(U"Cancel");
        // Only a press is sent. A message box answers on the press and does not wait for the
        // release.
        if (at != std::u32string::npos)
          return InputEvent::Mouse({MouseInput::Kind::kPress, r, static_cast<int>(at)});
      }
      return InputEvent{};
    }
    void Present(Desktop&) override {}
  } clicking;
  std::optional<Answer> got;
  rec->on_click = [&](Control&) { got = desktop.MessageBox("question", BoxType::kOkCancel, "T"); };
  C("Command1").SetFocus();
  try {
    desktop.Run(clicking);
  } catch (const InputExhausted&) {
  }
  EXPECT_EQ(got, Answer::kCancel);
}

TEST_F(ToolkitTest, WindowControlKeys) {
  Form& other = desktop.Load(
      FormDef{.name = "G", .title = "Other", .top = 5, .left = 5, .height = 6, .width = 20}, nullptr);
  desktop.Show(other);
  EXPECT_EQ(desktop.ActiveForm(), &other);
  Named("F6", kCtrlMask);  // next window
  EXPECT_EQ(desktop.ActiveForm(), form);
  Named("F7", kCtrlMask);  // move mode
  Named("Down");
  Named("Right");
  Named("Right");
  Named("Enter");
  // Each arrow moves the window by one cell: one Down and two Right take it from 1,1 to 2,3.
  EXPECT_EQ(form->top(), 2);
  EXPECT_EQ(form->left(), 3);
  Named("F8", kCtrlMask);  // size mode
  Named("Up");
  Named("Esc");
  // Esc leaves the size mode but does not undo it: the height stays at 11, one less than the
  // original 12.
  EXPECT_EQ(form->height(), 11);
  Named("F10", kCtrlMask);
  EXPECT_EQ(form->state(), WindowState::kMaximized);
  EXPECT_EQ(form->height(), 25);
  Named("F5", kCtrlMask);
  EXPECT_EQ(form->state(), WindowState::kNormal);
  // Restoring brings back the size the window had just before it was maximized, 11, not the 12 it
  // was defined with.
  EXPECT_EQ(form->height(), 11);
  Named("F9", kCtrlMask);
  EXPECT_EQ(form->state(), WindowState::kMinimized);
  EXPECT_EQ(desktop.ActiveForm(), &other);
  // The icon stays visible and clickable in front of the other window, and a click restores it.
  other.MoveTo(0, other.normal_left());
  other.Resize(25, other.normal_width());
  CellScreen screen;
  desktop.Render(screen);
  EXPECT_EQ(screen.RowText(23).substr(0, 5), "[Test");
  Click(23, 3);
  EXPECT_EQ(form->state(), WindowState::kNormal);
  EXPECT_EQ(desktop.ActiveForm(), form);
  Named("F9", kCtrlMask);
  // Minimizing has just made "Other" the active window, so this closes it. The program keeps
  // running for the minimized window, and the next Ctrl+F4 closes even that one and ends it.
  Named("F4", kCtrlMask);  // closes "Other"; the minimized one is what is left
  EXPECT_EQ(desktop.FindForm("G"), nullptr);
  EXPECT_TRUE(desktop.running());
  Named("F4", kCtrlMask);
  EXPECT_FALSE(desktop.running());
}

TEST_F(ToolkitTest, DraggingTheTitleBarMovesTheWindow) {
  desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kPress, 1, 10}));
  desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kMove, 3, 12}));
  // The window keeps its distance to the pointer: pressed on row 1, its top row, and moved to row
  // 3, it has its top at 3.
  EXPECT_EQ(form->top(), 3);
  // Terminals that report only presses and releases: the release alone moves it.
  desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kRelease, 6, 20}));
  EXPECT_EQ(form->top(), 6);
  // The press was at column 10 with the left edge at 1, nine cells apart, so a release at column
  // 20 gives 20 - 9 = 11.
  EXPECT_EQ(form->left(), 11);
  // Dragged away and back to where it was pressed: the window is back where it was.
  desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kPress, 6, 20}));
  desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kMove, 9, 25}));
  desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kMove, 6, 20}));
  desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kRelease, 6, 20}));
  EXPECT_EQ(form->top(), 6);
  EXPECT_EQ(form->left(), 11);
  // Far to the right: four cells of the title bar stay on the screen.
  desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kPress, 6, 12}));
  desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kRelease, 6, 79}));
  // Grabbed one cell from its left edge, the window would go to column 78. It is held at 76 on a
  // screen 80 columns wide.
  EXPECT_EQ(form->left(), kScreenCols - 4);
  EXPECT_EQ(form->top(), 6);
}

TEST_F(ToolkitTest, AModalLevelTakesTheInputAndDropsWhatIsHalfDone) {
  // In move mode a press only ends the mode; the keys go to the window again.
  Named("F7", kCtrlMask);
  log.clear();
  Click(C("Text1", 0).ScreenRow(), C("Text1", 0).ScreenCol());
  EXPECT_EQ(desktop.mode(), Desktop::Mode::kNone);
  EXPECT_EQ(desktop.FocusedControl(), &C("Option1", 0));
  EXPECT_TRUE(log.empty());
  // The mode is over, so the arrow goes to the option group again. The left edge, still 1 below,
  // shows that it did not move the window as well.
  Named("Right");
  EXPECT_TRUE(C("Option1", 1).Value());
  EXPECT_EQ(form->left(), 1);

  // A message box opened by a press drops that press: the release after the answer clicks nothing.
  const FormDef pictures{.name = "P",
                         .title = "Pictures",
                         .top = 14,
                         .left = 1,
                         .height = 6,
                         .width = 30,
                         .controls = {{0, Kind::kPicture, "Picture1", -1, 0, 0, 2, 10},
                                      {1, Kind::kPicture, "Picture2", -1, 0, 12, 2, 10}}};
  Recorder* on_pictures = nullptr;
  Form& p = desktop.Load(pictures, [&](Form&) {
    auto r = std::make_unique<Recorder>(log);
    on_pictures = r.get();
    return r;
  });
  desktop.Show(p);
  // Set after Show, because Show itself gives Picture1 the focus and would open the box too early.
  on_pictures->on_got_focus = [this](Control&) { desktop.MessageBox("wait", BoxType::kOk, "T"); };
  log.clear();
  Control& second = p.Get("Picture2");
  // The press moves the focus, and the box opens inside GotFocus, before the release is sent. With
  // the press dropped, the release finds nothing to complete and no Click is logged.
  Click(second.ScreenRow(), second.ScreenCol());
  EXPECT_EQ(log, (std::vector<std::string>{"LostFocus Picture1", "GotFocus Picture2"}));
  EXPECT_EQ(records.messages().back().text, "wait");
  on_pictures->on_got_focus = nullptr;
  // The same click without a box in between does raise Click, so its absence above was due to the
  // box.
  Click(second.ScreenRow(), second.ScreenCol());
  EXPECT_EQ(log.back(), "Click Picture2");
}

// An entry gives its name, index, parent and caption. An empty parent puts it on the bar, an empty
// caption makes a separator, and & stands before the access key. B1 and B2 share a letter on
// purpose, and C has no items under it, so it acts as a command itself.
const FormDef kMenuForm{
    .name = "M",
    .title = "Main",
    .top = 0,
    .left = 0,
    .height = 25,
    .width = 80,
    .menu =
        {
            {"A", 0, "", "&Математика"},
            {"A1", -1, "A", "&Калькулятор"},
            {"Sep", -1, "A", ""},
            {"A2", -1, "A", "&Децибелы"},
            {"B", -1, "", "&Радио"},
            {"B1", -1, "B", "&Пассивный"},
            {"B2", -1, "B", "&Параллельный"},
            {"B3", -1, "B", "&Фаза"},
            {"C", -1, "", "  Стр&>"},
        },
};

class MenuTest : public ToolkitTest {
 protected:
  Form* menu_form = nullptr;
  void SetUp() override {
    ToolkitTest::SetUp();
    // The usual window is closed so that the keys can only go to the one with the menu. `rec`
    // still points to the handler of the closed window, so reactions set on it would not apply to
    // the menu window.
    form->Unload();
    menu_form = &desktop.Load(kMenuForm, [this](Form&) { return std::make_unique<Recorder>(log); });
    desktop.Show(*menu_form);
    log.clear();
  }
  void Alt(char32_t ch) {
    KeyInput k = KeyFromChar(ch);
    // Added to the state, not assigned: an upper-case letter already carries Shift, and it must be
    // kept.
    k.shift |= kAltMask;
    Key(k);
  }
};

TEST_F(MenuTest, AltAndTheAccessKeyOpenAMenuAndTheLetterChooses) {
  Alt(U'м');
  EXPECT_TRUE(desktop.MenuOpen());
  Type(U"д");
  EXPECT_FALSE(desktop.MenuOpen());
  EXPECT_EQ(log, (std::vector<std::string>{"Menu A2"}));
}

TEST_F(MenuTest, LatinKeyOnTheSamePlaceOfTheRussianLayoutWorks) {
  Alt(U'h');  // the key of "Р"
  EXPECT_TRUE(desktop.MenuOpen());
  Type(U"a");  // the key of "Ф"
  EXPECT_EQ(log, (std::vector<std::string>{"Menu B3"}));
  Alt(U'V');   // upper case "М" on the key V
  Type(U"R");  // "К"
  EXPECT_EQ(log.back(), "Menu A1");
}

TEST_F(MenuTest, ASharedLetterMovesTheHighlightAndEnterChooses) {
  Alt(U'Р');
  // The menu opens on B1, which has this letter too. The letter goes on to the next item that has
  // it, B2, and leaves the menu open, as it cannot tell which of the two is meant.
  Type(U"п");
  EXPECT_TRUE(desktop.MenuOpen());
  Named("Enter");
  EXPECT_EQ(log, (std::vector<std::string>{"Menu B2"}));
}

TEST_F(MenuTest, TheOpenMenuTellsItsTitleAndTheHighlightedItem) {
  using Open = std::pair<std::string, std::string>;
  // With no menu open both strings are empty, which is also how the closing by Esc is recognised
  // at the end.
  EXPECT_EQ(desktop.OpenMenu(), Open());
  Named("F10");
  const Open first = desktop.OpenMenu();
  EXPECT_EQ(first.first, "Математика");
  Named("Down");
  EXPECT_NE(desktop.OpenMenu(), first);
  EXPECT_EQ(desktop.OpenMenu().first, "Математика");
  EXPECT_FALSE(desktop.OpenMenu().second.empty());
  // The & that marks the access key is left out: the item is told as it appears on the screen.
  EXPECT_EQ(desktop.OpenMenu().second.find('&'), std::string::npos);
  Named("Right");
  EXPECT_EQ(desktop.OpenMenu().first, "Радио");
  Named("Esc");
  EXPECT_EQ(desktop.OpenMenu(), Open());
}

TEST_F(MenuTest, ArrowsSkipSeparatorsAndEscCloses) {
  Named("F10");
  // The menu opens on A1. The next entry is the separator, so a single Down has to land on A2.
  Named("Down");
  Named("Enter");
  EXPECT_EQ(log, (std::vector<std::string>{"Menu A2"}));
  Named("F10");
  Named("Right");
  // Right opens the next menu on its first item, B1, and Up from there wraps around to the last,
  // B3.
  Named("Up");
  Named("Enter");
  EXPECT_EQ(log.back(), "Menu B3");
  Named("F10");
  Named("Esc");
  EXPECT_FALSE(desktop.MenuOpen());
  // Still the two choices made above: closing with Esc raises no event.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(MenuTest, AnItemWithoutDropDownActsAtOnce) {
  Alt(U'>');
  EXPECT_EQ(log, (std::vector<std::string>{"Menu C"}));
  EXPECT_FALSE(desktop.MenuOpen());
}

TEST_F(MenuTest, MouseOpensAndChooses) {
  // One column for each title on the bar, so index 1 is the second one, B. The bar is on row 1,
  // below the window's title, and the first item of the drop-down is on row 3.
  auto cols = desktop.MenuTitleColumns(*menu_form);
  Click(1, cols[1] + 1);
  EXPECT_TRUE(desktop.MenuOpen());
  Click(3, cols[1] + 3);  // the first item of the drop-down
  EXPECT_EQ(log, (std::vector<std::string>{"Menu B1"}));
}

TEST(CellScreenTest, GlyphsOfTheProgramsFont) {
  CellScreen s;
  s.PutText(0, 0, "мм¤ ё0.5", 7, 0);
  // Two characters are drawn as other glyphs: ¤ as ² and ё as ±. RowText gives UTF-8, so the
  // length to compare is taken in bytes from the expected string, 12 for its 8 characters.
  EXPECT_EQ(s.RowText(0).substr(0, std::string("мм² ±0.5").size()), "мм² ±0.5");
}

TEST(HandOverName, OnlyExecutablesInTheCurrentDirectory) {
  EXPECT_TRUE(IsHandOverName("kolvent2.exe"));
  // The extension counts in either case, but there must be one, with a name before it and no
  // directory.
  EXPECT_TRUE(IsHandOverName("A.COM"));
  EXPECT_FALSE(IsHandOverName("kolvent2"));
  EXPECT_FALSE(IsHandOverName("../x.exe"));
  EXPECT_FALSE(IsHandOverName("dir/x.exe"));
  EXPECT_FALSE(IsHandOverName(".exe"));
}

TEST(Keys, CodesOfTypedCharacters) {
  EXPECT_EQ(KeyFromChar(U'.').code, 46);
  EXPECT_EQ(KeyFromChar(U'-').code, 45);
  EXPECT_EQ(KeyFromChar(U'0').code, 48);
  EXPECT_EQ(KeyFromChar(U'a').code, 65);
  // A Cyrillic letter has the code of the key it shares with a Latin one: Й is on Q, 81. The key
  // of ж carries a punctuation mark in the Latin layout and has 186, which is not a character
  // code.
  EXPECT_EQ(KeyFromChar(U'Й').code, 81);
  EXPECT_EQ(KeyFromChar(U'Й').shift, kShiftMask);
  EXPECT_EQ(KeyFromChar(U'ж').code, 186);
  EXPECT_EQ(NamedKey("F12")->code, 123);
  EXPECT_FALSE(NamedKey("F13"));
  EXPECT_FALSE(NamedKey("Foo"));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The cells of a screen row from `col`, `width` of them, as text.
std::string Cells(const CellScreen& screen, int row, int col, int width) {
  std::u32string text;
  for (int c = col; c < col + width; ++c) text.push_back(screen.At(row, c).ch);
  return ToUtf8(text);
}

TEST_F(ToolkitTest, TheWheelScrollsTheListUnderThePointerAndChangesNothingElse) {
  Control& list = C("List1");  // three item rows
  for (int i = 0; i < 20; ++i) list.AddItem("item " + std::to_string(i));
  log.clear();
  auto wheel = [this](MouseInput::Kind kind, int row, int col, int notches) {
    for (int i = 0; i < notches; ++i) desktop.Dispatch(InputEvent::Mouse({kind, row, col}));
  };
  const int row = list.ListFirstRow(), col = list.ListFirstCol();
  wheel(MouseInput::Kind::kWheelDown, row, col, 1);
  // One notch scrolls three rows.
  EXPECT_EQ(list.TopItem(), 3);
  wheel(MouseInput::Kind::kWheelDown, row + 1, col + 3, 10);
  // Ten notches from 3 would lead to 33, but scrolling stops where the last items fill the view:
  // 20 items less 3 rows is 17. Two notches back then give 11.
  EXPECT_EQ(list.TopItem(), 17);  // the last three items in view
  wheel(MouseInput::Kind::kWheelUp, row, col, 2);
  EXPECT_EQ(list.TopItem(), 11);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(desktop.FocusedControl(), &C("Option1", 0));
  EXPECT_TRUE(log.empty());

  // Over the focused option group, a text box, the free area and outside the window: nothing at all.
  Control& option = C("Option1", 0);
  for (auto [r, c] : {std::pair{option.ScreenRow(), option.ScreenCol()},
                      {C("Text1", 0).ScreenRow(), C("Text1", 0).ScreenCol()},
                      {12, 20},
                      {20, 70}}) {
    // More notches down than up, so a list scrolled by mistake would not come back to 11 and pass
    // unnoticed.
    wheel(MouseInput::Kind::kWheelDown, r, c, 3);
    wheel(MouseInput::Kind::kWheelUp, r, c, 1);
  }
  EXPECT_TRUE(option.Value());
  EXPECT_FALSE(C("Option1", 1).Value());
  EXPECT_EQ(desktop.FocusedControl(), &option);
  EXPECT_EQ(list.TopItem(), 11);
  EXPECT_TRUE(log.empty());
}

TEST(MessageBoxLayout, EachButtonIsClickedWhereItIsDrawn) {
  for (BoxType type : {BoxType::kOk, BoxType::kOkCancel, BoxType::kYesNo}) {
    MessageBoxes boxes;
    size_t box = boxes.Open("first line\rsecond", type, "Title");
    // Worked out apart from the box but from the same text, type and title, so it has to agree
    // both with what Draw puts on the screen and with where Mouse looks for a button.
    const MessageBoxLayout layout = LayOutMessageBox("first line\rsecond", type, "Title");
    CellScreen screen;
    boxes.Draw(screen);
    for (const auto& b : layout.buttons) {
      // A menu item is borrowed for its Shown(), which gives the caption as it is drawn. The place
      // of a button includes the brackets and blanks around it.
      MenuItem shown{"", -1, b.caption, {}};
      EXPECT_EQ(Cells(screen, b.place.top, b.place.left, b.place.width), "[ " + shown.Shown() + " ]");
    }
    // Just beside the last button, nothing; on its last cell, its answer.
    const auto& last = layout.buttons.back();
    // right() is the first column after the button, so this press misses it and right() - 1 is its
    // last cell.
    boxes.Mouse({MouseInput::Kind::kPress, last.place.top, last.place.right()});
    EXPECT_FALSE(boxes.Answered(box));
    boxes.Mouse({MouseInput::Kind::kPress, last.place.top, last.place.right() - 1});
    EXPECT_EQ(boxes.Result(box), last.answer) << "type " << type;
  }
}

TEST_F(ToolkitTest, ATextBoxWithoutTheFocusShowsItsTextFromTheStart) {
  Control& shown = C("Text1", 1);
  Control& clicked = C("Text1", 0);
  shown.SetText("53.1301");  // wider than its six cells, the caret after it
  clicked.SetText("abcdefgh");
  CellScreen screen;
  // Draws the whole desktop anew on each call, so the cells show the state of that moment.
  auto field = [&](const Control& c) {
    desktop.Render(screen);
    return Cells(screen, c.ScreenRow(), c.ScreenCol(), c.width());
  };
  EXPECT_EQ(field(shown), "53.130");
  EXPECT_EQ(field(clicked), "abcdef");
  shown.SetFocus();
  // The caret stands after the seventh character and needs a cell of its own, the sixth. The view
  // therefore starts at character 2: five characters and a blank.
  EXPECT_EQ(field(shown), ".1301 ");  // around the caret, at the end
  EXPECT_EQ(shown.Text(), "53.1301");
  // A click puts the caret before the character under the pointer, as the field was shown, and the
  // field does not scroll.
  Click(clicked.ScreenRow(), clicked.ScreenCol() + 2);
  ASSERT_EQ(desktop.FocusedControl(), &clicked);
  EXPECT_EQ(clicked.SelStart(), 2);
  EXPECT_EQ(field(clicked), "abcdef");
  // Having lost the focus, the field shows its text from the start again, though its caret was at
  // the end.
  EXPECT_EQ(field(shown), "53.130");
  Type(U"X");
  EXPECT_EQ(clicked.Text(), "abXcdefgh");
}

TEST_F(ToolkitTest, APressThatLeavesAButtonDoesNothing) {
  Control& b = C("Command1");
  int row = b.ScreenRow(), col = b.ScreenCol();
  log.clear();
  desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kPress, row, col}));
  // Released away from the button, the press leaves no trace at all, not even a change of focus.
  // So a button takes the focus only when the click is complete, and then GotFocus comes just
  // before Click.
  desktop.Dispatch(InputEvent::Mouse({MouseInput::Kind::kRelease, row + 3, col + 20}));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(desktop.FocusedControl(), &C("Option1", 0));
  Click(row, col);
  EXPECT_EQ(log, (std::vector<std::string>{"LostFocus Option10", "GotFocus Command1", "Click Command1"}));
}

}  // namespace
}  // namespace kv
