// kolventa in a web page: the program compiled to WebAssembly. Its host is the page's script
// (page/kolventa_page.js), reached through Module.page; the page reads the program's state back
// through the functions exported here.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "web/browser_keys.h"
#include "web/page_host.h"
#include "web/page_input.h"

namespace {

// clang-format off
EM_JS(void, page_show, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h), {
  Module.page.show(rgba, width, height, x, y, w, h);
});
EM_JS(int, page_pending, (), { return Module.page.pending() ? 1 : 0; });
// Waits until the browser has painted (or a twentieth of a second, where it paints nothing: a
// hidden tab).
EM_ASYNC_JS(void, page_paint, (), { await Module.page.paint(); });
// Waits until the page has an input queued.
EM_ASYNC_JS(void, page_wait, (), { await Module.page.wait(); });
// The next input: numbers[0..5] type, modifiers, mouse, row, column; key and code as UTF-8.
EM_JS(void, page_take, (int* numbers, char* key, int key_size, char* code, int code_size), {
  Module.page.take(numbers, key, key_size, code, code_size);
});
EM_JS(void, page_bell, (), { Module.page.bell(); });
EM_JS(int, page_decimal_comma, (), { return Module.page.decimalComma() ? 1 : 0; });
EM_JS(void, page_copy, (const char* text), { Module.page.copy(UTF8ToString(text)); });
EM_JS(void, page_status, (const char* text), { Module.page.status(UTF8ToString(text)); });
EM_JS(void, page_download_picture, (const char* name, const uint8_t* rgba), {
  Module.page.downloadPicture(UTF8ToString(name), rgba);
});
EM_JS(int, page_next_picture_number, (), { return Module.page.nextPictureNumber(); });
EM_JS(void, page_print_text, (const char* text), { Module.page.printText(UTF8ToString(text)); });
EM_JS(void, page_print_picture, (const uint8_t* rgba), { Module.page.printPicture(rgba); });
EM_JS(void, page_keep_file, (const char* name, const char* bytes, int size), {
  Module.page.keepFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, page_ended, (), { Module.page.ended(); });
// clang-format on

class ScriptHost : public kv::PageHost {
 public:
  void Show(const uint8_t* rgba, int width, int height, int x, int y, int w, int h) override {
    page_show(rgba, width, height, x, y, w, h);
  }
  void Paint() override { page_paint(); }
  bool Pending() override { return page_pending() != 0; }
  kv::PageEvent Wait() override {
    if (!page_pending()) page_wait();
    int numbers[5] = {};
    char key[256] = {}, code[64] = {};
    page_take(numbers, key, sizeof key, code, sizeof code);
    kv::PageEvent e;
    e.type = static_cast<kv::PageEvent::Type>(numbers[0]);
    e.modifiers = numbers[1];
    e.mouse = static_cast<kv::PageEvent::Mouse>(numbers[2]);
    e.row = numbers[3];
    e.col = numbers[4];
    e.key = key;
    e.code = code;
    return e;
  }
  void Bell() override { page_bell(); }
  bool DecimalComma() override { return page_decimal_comma() != 0; }
  void CopyToClipboard(const std::string& utf8) override { page_copy(utf8.c_str()); }
  void Status(const std::string& utf8) override { page_status(utf8.c_str()); }
  void DownloadPicture(const std::string& name, const std::vector<uint8_t>& rgba) override {
    page_download_picture(name.c_str(), rgba.data());
  }
  int NextPictureNumber() override { return page_next_picture_number(); }
  void PrintText(const std::string& utf8_lines) override { page_print_text(utf8_lines.c_str()); }
  void PrintPicture(const std::vector<uint8_t>& rgba) override { page_print_picture(rgba.data()); }
  void KeepFile(const std::string& name, const std::string& bytes) override {
    page_keep_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  }
  void Ended() override { page_ended(); }
};

ScriptHost host;
kv::PageProgram program(host);
std::string answer;
char key_buffer[320];  // a keydown's key (256 bytes) and code (64)

}  // namespace

extern "C" {

// The run's state as one line of JSON, as the replay tool prints it.
EMSCRIPTEN_KEEPALIVE const char* kolventa_state() {
  answer = program.State();
  return answer.c_str();
}

// The cell screen's 25 rows, each ended by a newline.
EMSCRIPTEN_KEEPALIVE const char* kolventa_screen() {
  answer = program.Screen();
  return answer.c_str();
}

// The picture shown, 640 x 480 RGBA; null when none is.
EMSCRIPTEN_KEEPALIVE const uint8_t* kolventa_picture() {
  return program.frame().showing_picture() ? program.frame().pixels() : nullptr;
}

// Where the page writes a keydown's key and code for kolventa_key_wanted.
EMSCRIPTEN_KEEPALIVE char* kolventa_key_buffer() {
  return key_buffer;
}

// What becomes of the keydown written to the key buffer: 0 the browser alone has it, 1 the program
// gets it and the browser does its default as well, 2 the program takes it from the browser.
// `behind`: the page has inputs queued that the program has not handled yet.
EMSCRIPTEN_KEEPALIVE int kolventa_key_wanted(int modifiers, int behind) {
  key_buffer[255] = key_buffer[319] = 0;
  const char* key = key_buffer;
  const char* code = key_buffer + 256;
  if (!kv::BrowserKey(key, code, modifiers)) return 0;
  return kv::TakenFromBrowser(key, code, modifiers, program.Place(behind != 0)) ? 2 : 1;
}

// Whether leaving the page would lose work of the run: a window besides the main one is open.
EMSCRIPTEN_KEEPALIVE int kolventa_windows_open() {
  return program.WindowsOpen();
}

// The open menu's title and highlighted item, a line each; empty with no menu open.
EMSCRIPTEN_KEEPALIVE const char* kolventa_menu() {
  answer = program.OpenMenu();
  return answer.c_str();
}

}  // extern "C"

int main() {
  program.Run();
  return 0;
}
