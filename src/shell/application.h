// One run of the program: the desktop with its windows, the machine's services, and the module-level
// values of every window module (they start at zero with the run and keep their values while a window
// is closed and opened again).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "shell/modules.h"
#include "toolkit/event_source.h"
#include "toolkit/services.h"

namespace kv {

class Desktop;

class Application {
 public:
  // `windows`: the main window and the windows Show opens by name.
  Application(SystemServices& services, const WindowCatalog& windows);
  ~Application();

  Desktop& desktop() { return *desktop_; }
  SystemServices& services() { return services_; }

  // Shows the main window and runs the event loop until the program ends.
  void Run(EventSource& source);
  // Shows the main window only (Run does this first).
  void Start();
  // Shows a window by its form name, loading it first when needed; an open window is only brought to
  // the front. Returns null for a window this program does not have.
  Form* Show(std::string_view form_name);
  // Ends the program and starts the companion program in its place.
  void HandOver(const std::string& program);
  // The handed-over program's name once the hand-over has happened.
  const std::string& handed_over() const { return handed_over_; }

  // The module-level values of one window module, value-initialised on first use.
  template <class T>
  T& State() {
    auto& slot = states_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }

 private:
  SystemServices& services_;
  WindowCatalog windows_;
  std::unique_ptr<Desktop> desktop_;
  std::map<std::type_index, std::shared_ptr<void>> states_;
  std::string handed_over_;
};

}  // namespace kv
