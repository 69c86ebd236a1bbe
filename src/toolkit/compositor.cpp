/*
 * Keeps a composed frame of all windows between calls and repaints just the damaged parts of it.
 * Compose takes a snapshot of the window stack, compares it with the one last drawn, collects
 * damaged rectangles and has Repair paint each from the covering window upwards. The control
 * revisions are noted last, as the base for the next comparison. PaintAll goes past this state and
 * draws everything straight into the given screen.
 */
#include "toolkit/compositor.h"

#include <algorithm>

#include "toolkit/render.h"
#include "toolkit/window_stack.h"

namespace kv {

namespace {

bool Empty(const Rect& r) {
  return r.height <= 0 || r.width <= 0;
}

// With outer 10 rows high from row 0 and inner 5 rows high from row 8, the common part is 2 rows
// high, not 5, so inner is not covered.
bool Covers(const Rect& outer, const Rect& inner) {
  Rect both = outer.Intersect(inner);
  return both.height == inner.height && both.width == inner.width;
}

}  // namespace

// The result runs from back to front. Repair and the stacking check in Compose both rely on that
// order.
std::vector<WindowCompositor::Drawn> WindowCompositor::Scene(const WindowStack& windows) {
  std::vector<Drawn> scene;
  scene.reserve(windows.order().size() + windows.overlays().size());
  const Form* active = windows.active();
  auto add = [&scene](const Form& f, const Rect& r, bool active_form, Drawn::Look look) {
    scene.push_back(Drawn{&f, f.serial(), f.revision(), f.content_revision(), r, active_form, look});
  };
  // Minimized windows sit on top of the others, so they can always be clicked; please-wait windows
  // cover everything.
  for (const Form* f : windows.order())
    if (f->state() != WindowState::kMinimized)
      add(*f, Rect{f->top(), f->left(), f->height(), f->width()}, f == active, Drawn::Look::kWindow);
  for (const Form* f : windows.order())
    if (f->state() == WindowState::kMinimized)
      add(*f, WindowStack::MinimizedRect(*f), f == active, Drawn::Look::kMinimized);
  for (const Form* f : windows.overlays())
    add(*f, Rect{f->top(), f->left(), f->height(), f->width()}, false, Drawn::Look::kOverlay);
  return scene;
}

void WindowCompositor::Paint(CellScreen& s, const Drawn& d, Color focus_back, const Rect& clip) {
  switch (d.look) {
    case Drawn::Look::kWindow:
      DrawWindow(s, *d.form, d.active, focus_back, clip);
      break;
    case Drawn::Look::kMinimized:
      DrawMinimized(s, *d.form, d.active, d.rect, clip);
      break;
    case Drawn::Look::kOverlay:
      DrawWindow(s, *d.form, false, focus_back, clip);
      break;
  }
}

void WindowCompositor::PaintAll(CellScreen& s, const WindowStack& windows, Color focus_back) {
  s.Clear(0);
  for (const Drawn& d : Scene(windows)) Paint(s, d, focus_back, kWholeScreen);
}

void WindowCompositor::NoteControls() {
  controls_.resize(shown_.size());
  for (size_t i = 0; i < shown_.size(); ++i) {
    const auto& controls = shown_[i].form->controls();
    Controls& note = controls_[i];
    // Notes are kept by position in the scene, so after a change of order the serial differs and
    // the entry is rebuilt. The revisions are read again only when the window or its content
    // revision changed.
    if (note.serial == shown_[i].serial && note.content == shown_[i].content) continue;
    note.serial = shown_[i].serial;
    note.content = shown_[i].content;
    note.revisions.resize(controls.size());
    for (size_t j = 0; j < controls.size(); ++j) note.revisions[j] = controls[j]->revision();
  }
}

// Compares with the revisions of the last frame, so it has to run before NoteControls overwrites
// them.
void WindowCompositor::ControlDamage(const Drawn& d, std::vector<Rect>& damage) {
  const auto& controls = d.form->controls();
  auto it = std::find_if(controls_.begin(), controls_.end(),
                         [&](const Controls& c) { return c.serial == d.serial; });
  // Without a note, or with a different number of controls, revisions cannot be paired by index,
  // so the whole window counts as damaged.
  if (it == controls_.end() || it->revisions.size() != controls.size()) {
    damage.push_back(d.rect);
  } else {
    for (size_t i = 0; i < controls.size(); ++i) {
      const Control& c = *controls[i];
      if (c.revision() != it->revisions[i])
        damage.push_back(Rect{c.ScreenRow(), c.ScreenCol(), c.height(), c.width()}.Intersect(d.rect));
    }
  }
}

void WindowCompositor::Repair(const Rect& damaged, Color focus_back) {
  Rect r = damaged.Intersect(kWholeScreen);
  // Compose adds overlaps of windows without testing them; those with no cells end here.
  if (Empty(r)) return;
  // Searches from the top down. If window 2 of 0 to 3 is the topmost to cover the rectangle,
  // painting starts at 2, and 0 and 1 are skipped because nothing of them would show there.
  int start = static_cast<int>(shown_.size()) - 1;
  while (start >= 0 && !Covers(shown_[start].rect, r)) --start;
  if (start < 0) {
    // No window covers all of it: the bare desktop shows between them.
    for (int row = r.top; row < r.bottom(); ++row)
      for (int col = r.left; col < r.right(); ++col) frame_.At(row, col) = Cell{U' ', 7, 0};
    start = 0;
  }
  for (size_t i = start; i < shown_.size(); ++i)
    if (!Empty(shown_[i].rect.Intersect(r))) Paint(frame_, shown_[i], focus_back, r);
}

void WindowCompositor::Compose(CellScreen& s, const WindowStack& windows, Color focus_back) {
  std::vector<Drawn> now = Scene(windows);
  // The focus colour is not part of the snapshot, so a change of it would go unseen by the
  // comparison below and needs a full repaint.
  if (!valid_ || focus_back != focus_back_) {
    controls_.clear();
    shown_ = std::move(now);
    frame_.Clear(0);
    for (const Drawn& d : shown_) Paint(frame_, d, focus_back, kWholeScreen);
    NoteControls();
    focus_back_ = focus_back;
    valid_ = true;
    s = frame_;
    return;
  }
  if (now != shown_) {
    auto find = [](const std::vector<Drawn>& scene, uint64_t serial) {
      for (size_t i = 0; i < scene.size(); ++i)
        if (scene[i].serial == serial) return static_cast<int>(i);
      return -1;
    };
    std::vector<Rect> damage;
    for (const Drawn& old : shown_)
      if (find(now, old.serial) < 0) damage.push_back(old.rect);  // closed
    // The place each window had in the last frame, or -1 for a new one. With A below B before and
    // B below A now, the list for B, A is 1, 0; the falling pair marks their overlap as damaged.
    std::vector<int> before(now.size());
    for (size_t i = 0; i < now.size(); ++i) {
      const Drawn& d = now[i];
      before[i] = find(shown_, d.serial);
      if (before[i] < 0) {
        damage.push_back(d.rect);  // opened
        continue;
      }
      const Drawn& old = shown_[before[i]];
      if (old.rect != d.rect || old.look != d.look) {
        // Both places are needed: the old one to show what the window uncovers, the new one to
        // draw it there.
        damage.push_back(old.rect);
        damage.push_back(d.rect);
      } else if (old.revision != d.revision || old.active != d.active || old.look != Drawn::Look::kWindow) {
        damage.push_back(d.rect);
      } else if (old.content != d.content) {
        ControlDamage(d, damage);
      }
    }
    // A window that went from below another to above it shows where the two overlap.
    for (size_t i = 0; i < now.size(); ++i)
      for (size_t j = i + 1; j < now.size(); ++j)
        if (before[i] >= 0 && before[j] >= 0 && before[i] > before[j])
          damage.push_back(now[i].rect.Intersect(now[j].rect));
    // Has to come after all comparisons with the old snapshot and before Repair, which paints from
    // shown_. The old entries may point to forms that are gone, so only their recorded values are
    // used above.
    shown_ = std::move(now);
    for (const Rect& r : damage) Repair(r, focus_back);
    NoteControls();
  }
  s = frame_;
}

}  // namespace kv
