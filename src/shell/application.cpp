/*
 * Opens windows from the catalog on the desktop and runs its event loop. Start loads and shows the
 * main window, and Run calls it before entering the loop. Show reuses an open form or loads a new
 * one, and HandOver quits the desktop once the service has accepted.
 */
#include "shell/application.h"

#include "toolkit/desktop.h"

namespace kv {

Application::Application(SystemServices& services, const WindowCatalog& windows)
    : services_(services),
      windows_(windows),
      desktop_(std::make_unique<Desktop>(services, [this](const std::string& text) {
        // desktop_ is read when the callback runs, and it stays null until make_unique has
        // returned.
        desktop_->MessageBox(text, BoxType::kOk, "Ошибка!");
      })) {}

Application::~Application() = default;

void Application::Start() {
  const WindowModule& m = *windows_.main;
  Form& main = desktop_->Load(m.definition(), [this, &m](Form& f) { return m.create(*this, f); });
  desktop_->Show(main);
}

void Application::Run(EventSource& source) {
  Start();
  desktop_->Run(source);
}

Form* Application::Show(std::string_view form_name) {
  if (Form* open = desktop_->FindForm(form_name)) {
    desktop_->Show(*open);
    return open;
  }
  const WindowModule* m = windows_.Find(form_name);
  if (!m) return nullptr;
  Form& f = desktop_->Load(m->definition(), [this, m](Form& form) { return m->create(*this, form); });
  if (!f.loaded()) return nullptr;  // its Load closed it again
  desktop_->Show(f);
  return &f;
}

void Application::HandOver(const std::string& program) {
  std::string why;
  if (services_.HandOver(program, why)) {
    handed_over_ = program;
    desktop_->Quit();
    return;
  }
  // On a refusal the program keeps running and handed_over_ stays as it was.
  desktop_->MessageBox(why, BoxType::kOk, "Ошибка!");
}

}  // namespace kv
