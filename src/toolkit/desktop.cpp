#include "toolkit/desktop.h"

#include <algorithm>
#include <stdexcept>

#include "base/utf8.h"
#include "toolkit/cell_screen.h"
#include "toolkit/desktop_parts.h"
#include "toolkit/render.h"
#include "toolkit/services.h"

namespace kv {

Desktop::Desktop(SystemServices& services, std::function<void(const std::string&)> report_error)
    : services_(services), report_error_(std::move(report_error)), parts_(std::make_unique<Parts>(*this)) {}

Desktop::~Desktop() = default;

const std::vector<Form*>& Desktop::windows() const {
  return parts_->windows.order();
}

const GraphicsScreen* Desktop::picture() const {
  return parts_->picture_layer.picture();
}

std::vector<int> Desktop::MenuTitleColumns(const Form& form) const {
  return kv::MenuTitleColumns(form);
}

bool Desktop::MenuOpen() const {
  return parts_->menu.Up();
}

std::pair<std::string, std::string> Desktop::OpenMenu() const {
  if (!parts_->menu.Up()) return {};
  return {parts_->menu.OpenTitle(), parts_->menu.HighlightedItem()};
}

bool Desktop::UsesAltKey(char32_t ch) const {
  if (&parts_->TopLayer() != &parts_->window_layer) return true;
  return parts_->menu.HasAccess(ch);
}

Desktop::Mode Desktop::mode() const {
  return parts_->windows.mode();
}

// ---- Windows ----

Form& Desktop::Load(const FormDef& def, const std::function<std::unique_ptr<FormHandler>(Form&)>& make) {
  Form& f = parts_->windows.Add(std::make_unique<Form>(*this, def));
  std::unique_ptr<FormHandler> h = make ? make(f) : nullptr;
  f.SetHandler(h ? std::move(h) : std::make_unique<FormHandler>());
  try {
    f.Raise([](FormHandler& handler) { handler.Load(); });
  } catch (const WindowClosed&) {
    // It closed itself as it loaded; the caller finds it unloaded.
  }
  return f;
}

void Desktop::Show(Form& form) {
  if (!form.loaded()) return;
  Activate(form);
  if (form.MarkShown()) {
    try {
      if (Control* first = form.FirstFocusable()) SetFocus(*first);
    } catch (const WindowClosed&) {
      if (form.loaded()) throw;  // not this window's
    }
  }
}

void Desktop::Unload(Form& form) {
  if (!form.loaded()) return;
  form.MarkUnloaded();
  form.handler()->Unload();
  parts_->menu.Forget(form);
  parts_->window_layer.Forget(form);
  parts_->windows.Remove(form);
}

Form* Desktop::FindForm(std::string_view name) const {
  return parts_->windows.Find(name);
}

Form* Desktop::ActiveForm() const {
  return parts_->windows.active();
}

void Desktop::Activate(Form& form) {
  parts_->windows.Activate(form);
}

Form& Desktop::ShowWait(const FormDef& def) {
  Form& f = parts_->windows.AddOverlay(std::make_unique<Form>(*this, def));
  f.SetHandler(std::make_unique<FormHandler>());
  f.MarkShown();
  if (observer_) observer_->WaitShown(def.name);
  if (source_) source_->Present(*this);
  return f;
}

void Desktop::CollectGarbage() {
  if (depth_ == 0) parts_->windows.CollectGarbage();
}

// ---- Focus and the events raised by code ----

Control* Desktop::FocusedControl() const {
  return parts_->focus.Focused();
}

void Desktop::SetFocus(Control& c) {
  parts_->focus.Set(c);
}

void Desktop::Bell() {
  if (observer_) observer_->Bell();
  services_.Bell();
}

// ---- Message boxes ----

Answer Desktop::MessageBox(const std::string& text, BoxType type, const std::string& title) {
  const bool ending = quit_;  // a box shown as the program ends does not unwind what shows it
  size_t box = parts_->boxes.Open(text, type, title);
  if (observer_) observer_->BoxOpened(parts_->boxes.record(box));
  parts_->OpenModal(parts_->boxes);
  ++depth_;
  struct Pop {
    Desktop* d;
    ~Pop() {
      d->parts_->boxes.Close();
      --d->depth_;
    }
  } pop{this};
  while (!parts_->boxes.Answered(box) && !quit_) {
    if (!source_) {
      parts_->boxes.AnswerFirst(box);
      break;
    }
    Dispatch(source_->Next(*this));
  }
  if (observer_ && parts_->boxes.Answered(box)) observer_->BoxAnswered(parts_->boxes.record(box));
  if (!ending) UnwindIfQuit();
  return parts_->boxes.Result(box);
}

void Desktop::UnwindIfQuit() const {
  if (quit_ && dispatching_ > 0) throw WindowClosed{};
}

// ---- The loop and the levels ----

void Desktop::Run(EventSource& source) {
  source_ = &source;
  while (running()) {
    Dispatch(source.Next(*this));
    CollectGarbage();
  }
  CollectGarbage();
}

void Desktop::Quit() {
  quit_ = true;
  parts_->menu.Cancel();
  auto all = parts_->windows.order();
  for (Form* f : all) Unload(*f);
  auto over = parts_->windows.overlays();
  for (Form* f : over) Unload(*f);
}

void Desktop::Dispatch(const InputEvent& e) {
  if (quit_) return;
  ++dispatching_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{dispatching_};
  try {
    switch (e.type) {
      case InputEvent::Type::kKey:
        parts_->TopLayer().Key(e.key);
        break;
      case InputEvent::Type::kMouse:
        parts_->TopLayer().Mouse(e.mouse);
        break;
      default:
        break;
    }
  } catch (const WindowClosed&) {
    // A handler closed its window: the rest of the event's handling is dropped.
  } catch (const std::runtime_error& err) {
    // The last line of defence: a window that did not handle an arithmetic error itself. The rest of
    // that key's handling is dropped and the program goes on.
    if (report_error_) {
      try {
        report_error_(err.what());
      } catch (const WindowClosed&) {
        // The program ended while the error's box was shown.
      }
    }
  }
}

std::optional<std::string> Desktop::CopyFocusedText() {
  const Control* c = FocusedControl();
  if (!c || c->kind() != Kind::kTextBox) return std::nullopt;
  if (observer_) observer_->TextCopied(c->Text());
  return c->Text();
}

// ---- Drawing ----

void Desktop::Render(CellScreen& s) const {
  RenderLayers(s, false);
}

void Desktop::RenderWhole(CellScreen& s) const {
  RenderLayers(s, true);
}

void Desktop::RenderLayers(CellScreen& s, bool whole) const {
  if (hidden_ && !parts_->picture_layer.Up()) {
    s.Clear(0);
    return;
  }
  // From the topmost level that covers the whole screen (or the bottom) upwards.
  auto first = std::find_if(parts_->layers.begin(), parts_->layers.end(),
                            [](const Layer* l) { return l->Up() && l->Opaque(); });
  if (first == parts_->layers.end()) --first;
  // The windows' level puts its whole frame into the screen; any other starts on a blank one.
  if (*first != &parts_->window_layer) s.Clear(0);
  for (auto it = std::make_reverse_iterator(first + 1); it != parts_->layers.rend(); ++it) {
    if (!(*it)->Up()) continue;
    if (whole && *it == &parts_->window_layer) {
      parts_->window_layer.DrawWhole(s);
    } else {
      (*it)->Draw(s);
    }
  }
}

std::vector<std::string> Desktop::WindowImage(Form& form) {
  // Drawn alone on a screen of its own, moved to the top left corner for the time of the drawing.
  struct Restore {
    Form& f;
    WindowState state;
    int top, left;
    ~Restore() {
      f.SetState(state);
      f.MoveTo(top, left);
    }
  } restore{form, form.state(), form.normal_top(), form.normal_left()};
  if (form.state() == WindowState::kMinimized) form.SetState(WindowState::kNormal);
  form.MoveTo(0, 0);
  CellScreen screen;
  DrawWindow(screen, form, &form == ActiveForm(), focus_back_color_);
  const int rows = std::min(form.height(), kScreenRows), cols = std::min(form.width(), kScreenCols);
  std::vector<std::string> image;
  for (int r = 0; r < rows; ++r) {
    std::u32string row;
    for (int c = 0; c < cols; ++c) row.push_back(TextChar(screen.At(r, c).ch));
    row.erase(row.find_last_not_of(U' ') + 1);
    image.push_back(ToUtf8(row));
  }
  return image;
}

}  // namespace kv
