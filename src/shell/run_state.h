// The state of a program run as the replay tool and the page report it: one line of JSON, and the
// screen as text.
#pragma once

#include <string>

#include "shell/application.h"
#include "toolkit/desktop_observer.h"

namespace kv {

// The state of a program run as one line of JSON ("printed": the lines printed, when the run prints
// through a RecordingPrinter; the message boxes, waits and bells of the recorder attached to its desktop).
std::string StateJson(Application& app, const DesktopRecorder& records);
// The screen as printed by <Screen>.
std::string ScreenText(Application& app);

}  // namespace kv
