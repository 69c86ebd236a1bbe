#include "toolkit/desktop.h"

#include <algorithm>
#include <stdexcept>

#include "base/utf8.h"
#include "toolkit/render.h"

namespace kv {

Desktop::Desktop(SystemServices& services, std::function<void(const std::string&)> report_error)
    : services_(services), report_error_(std::move(report_error)) {}

Desktop::~Desktop() = default;

// ---- Windows ----

Form& Desktop::Load(const FormDef& def, const std::function<std::unique_ptr<FormHandler>(Form&)>& make) {
  Form& f = windows_.Add(std::make_unique<Form>(*this, def));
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
  menu_.Forget(form);
  window_layer_.Forget(form);
  windows_.Remove(form);
}

Form* Desktop::FindForm(std::string_view name) const {
  return windows_.Find(name);
}

Form* Desktop::ActiveForm() const {
  return windows_.active();
}

void Desktop::Activate(Form& form) {
  windows_.Activate(form);
}

Form& Desktop::ShowWait(const FormDef& def) {
  Form& f = windows_.AddOverlay(std::make_unique<Form>(*this, def));
  f.SetHandler(std::make_unique<FormHandler>());
  f.MarkShown();
  if (observer_) observer_->WaitShown(def.name);
  if (source_) source_->Present(*this);
  return f;
}

void Desktop::CollectGarbage() {
  if (depth_ == 0) windows_.CollectGarbage();
}

// ---- Focus and the events raised by code ----

Control* Desktop::FocusedControl() const {
  return focus_.Focused();
}

void Desktop::SetFocus(Control& c) {
  focus_.Set(c);
}

void Desktop::Bell() {
  if (observer_) observer_->Bell();
  services_.Bell();
}

// ---- Message boxes ----

Answer Desktop::MessageBox(const std::string& text, BoxType type, const std::string& title) {
  return static_cast<Answer>(MessageBox(text, static_cast<int>(type), title));
}

int Desktop::MessageBox(const std::string& text, int type, const std::string& title) {
  size_t box = boxes_.Open(text, type, title);
  if (observer_) observer_->BoxOpened(boxes_.record(box));
  OpenModal(boxes_);
  ++depth_;
  struct Pop {
    Desktop* d;
    ~Pop() {
      d->boxes_.Close();
      --d->depth_;
    }
  } pop{this};
  while (!boxes_.Answered(box) && !quit_) {
    if (!source_) {
      boxes_.AnswerFirst(box);
      break;
    }
    Dispatch(source_->Next(*this));
  }
  if (observer_ && boxes_.Answered(box)) observer_->BoxAnswered(boxes_.record(box));
  UnwindIfQuit();
  return boxes_.Result(box);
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
  menu_.Cancel();
  auto all = windows_.order();
  for (Form* f : all) Unload(*f);
  auto over = windows_.overlays();
  for (Form* f : over) Unload(*f);
}

Layer& Desktop::TopLayer() const {
  for (Layer* l : layers_)
    if (l->Up()) return *l;
  return *layers_.back();
}

void Desktop::OpenModal(const Layer& modal) {
  auto it = std::find(layers_.begin(), layers_.end(), &modal);
  for (++it; it != layers_.end(); ++it) (*it)->Cancel();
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
        TopLayer().Key(e.key);
        break;
      case InputEvent::Type::kMouse:
        TopLayer().Mouse(e.mouse);
        break;
      default:
        break;
    }
  } catch (const WindowClosed&) {
    // A handler closed its window: the rest of the event's handling is dropped.
  } catch (const std::runtime_error& err) {
    // The last line of defence: a window that did not handle an arithmetic error itself. The rest of
    // that key's handling is dropped and the program goes on.
    if (report_error_) report_error_(err.what());
  }
}

// ---- Drawing ----

void Desktop::Render(CellScreen& s) const {
  RenderLayers(s, false);
}

void Desktop::RenderWhole(CellScreen& s) const {
  RenderLayers(s, true);
}

void Desktop::RenderLayers(CellScreen& s, bool whole) const {
  if (hidden_ && !picture_layer_.Up()) {
    s.Clear(0);
    return;
  }
  // From the topmost level that covers the whole screen (or the bottom) upwards.
  auto first =
      std::find_if(layers_.begin(), layers_.end(), [](const Layer* l) { return l->Up() && l->Opaque(); });
  if (first == layers_.end()) --first;
  // The windows' level puts its whole frame into the screen; any other starts on a blank one.
  if (*first != &window_layer_) s.Clear(0);
  for (auto it = std::make_reverse_iterator(first + 1); it != layers_.rend(); ++it) {
    if (!(*it)->Up()) continue;
    if (whole && *it == &window_layer_) {
      window_layer_.DrawWhole(s);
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
  DrawWindow(screen, form, &form == ActiveForm(), ColorCode(focus_back_color_));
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
