/*
 * Loads the chafa library at run time and turns RGB pixels into either canvas characters or the
 * escape sequences of a terminal image. `Get` makes the single load attempt and keeps its outcome;
 * on success `Load` has filled a table of function pointers, which both drawing methods call
 * through `api_`. Each drawing method builds its own configuration and canvas, draws, copies the
 * result into a C++ string and releases what it created, so only the table is shared between
 * calls. `Get` must have returned non-null before either is called, since neither checks `api_`.
 */
#include "terminal/chafa_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace kv {

namespace {

constexpr const char* kLibrary = "libchafa.so.0";

// Opaque types of the library, and glib's GString, whose layout is part of glib's ABI.
struct CConfig;
struct CCanvas;
struct CSymbolMap;
struct CTermDb;
struct CTermInfo;
struct GStringLayout {
  char* str;
  size_t len;
  size_t allocated_len;
};

// These numbers and the table's signatures are written by hand, with the C enums passed as int.
// The compiler cannot check them against the library, so a mismatch would show only at run time.
constexpr int kCanvasModeIndexed16 = 3;
constexpr int kCanvasModeFgBg = 5;
constexpr int kDitherNone = 0;
constexpr int kPixelRgb8 = 8;

}  // namespace

struct ChafaLibrary::Api {
  CSymbolMap* (*symbol_map_new)();
  void (*symbol_map_add_by_tags)(CSymbolMap*, int);
  void (*symbol_map_unref)(CSymbolMap*);
  CConfig* (*config_new)();
  void (*config_unref)(CConfig*);
  void (*config_set_geometry)(CConfig*, int, int);
  void (*config_set_cell_geometry)(CConfig*, int, int);
  void (*config_set_canvas_mode)(CConfig*, int);
  void (*config_set_pixel_mode)(CConfig*, int);
  void (*config_set_symbol_map)(CConfig*, const CSymbolMap*);
  void (*config_set_fg_color)(CConfig*, uint32_t);
  void (*config_set_bg_color)(CConfig*, uint32_t);
  void (*config_set_dither_mode)(CConfig*, int);
  void (*config_set_work_factor)(CConfig*, float);
  CCanvas* (*canvas_new)(const CConfig*);
  void (*canvas_unref)(CCanvas*);
  void (*canvas_draw_all_pixels)(CCanvas*, int, const uint8_t*, int, int, int);
  GStringLayout* (*canvas_print)(CCanvas*, CTermInfo*);
  uint32_t (*canvas_get_char_at)(CCanvas*, int, int);
  CTermDb* (*term_db_get_default)();
  CTermInfo* (*term_db_detect)(CTermDb*, char**);
  void (*term_info_unref)(CTermInfo*);
  char* (*g_string_free)(GStringLayout*, int);
  void (*set_n_threads)(int);
};

// A failed attempt is remembered too: later calls return null with the same message and do not
// search for the library again. `why` is left untouched on success.
ChafaLibrary* ChafaLibrary::Get(std::string& why) {
  static ChafaLibrary library;
  static bool tried = false;
  static std::string failure;
  if (!tried) {
    tried = true;
    if (!library.Load(failure)) library.api_ = nullptr;
  }
  if (library.api_) return &library;
  why = failure;
  return nullptr;
}

bool ChafaLibrary::Load(std::string& why) {
  // RTLD_NOW makes unresolved symbols fail here instead of in the middle of drawing; RTLD_LOCAL
  // keeps the library's names from resolving symbols in objects loaded later.
  void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    why = "Рисунок не показан: нет библиотеки libchafa (пакет libchafa0).";
    return false;
  }
  // Static because `api_` keeps pointing at it after this function returns.
  static Api api;
  bool ok = true;
  // `fn` deduces as a reference to the table's pointer, so stripping the reference gives the exact
  // function pointer type to cast to. A missing name only clears `ok`; the remaining lookups still
  // run.
  auto get = [&](auto& fn, const char* name) {
    void* p = dlsym(handle, name);
    if (!p) ok = false;
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
  };
  get(api.symbol_map_new, "chafa_symbol_map_new");
  get(api.symbol_map_add_by_tags, "chafa_symbol_map_add_by_tags");
  get(api.symbol_map_unref, "chafa_symbol_map_unref");
  get(api.config_new, "chafa_canvas_config_new");
  get(api.config_unref, "chafa_canvas_config_unref");
  get(api.config_set_geometry, "chafa_canvas_config_set_geometry");
  get(api.config_set_cell_geometry, "chafa_canvas_config_set_cell_geometry");
  get(api.config_set_canvas_mode, "chafa_canvas_config_set_canvas_mode");
  get(api.config_set_pixel_mode, "chafa_canvas_config_set_pixel_mode");
  get(api.config_set_symbol_map, "chafa_canvas_config_set_symbol_map");
  get(api.config_set_fg_color, "chafa_canvas_config_set_fg_color");
  get(api.config_set_bg_color, "chafa_canvas_config_set_bg_color");
  get(api.config_set_dither_mode, "chafa_canvas_config_set_dither_mode");
  get(api.config_set_work_factor, "chafa_canvas_config_set_work_factor");
  get(api.canvas_new, "chafa_canvas_new");
  get(api.canvas_unref, "chafa_canvas_unref");
  get(api.canvas_draw_all_pixels, "chafa_canvas_draw_all_pixels");
  get(api.canvas_print, "chafa_canvas_print");
  get(api.canvas_get_char_at, "chafa_canvas_get_char_at");
  get(api.term_db_get_default, "chafa_term_db_get_default");
  get(api.term_db_detect, "chafa_term_db_detect");
  get(api.term_info_unref, "chafa_term_info_unref");
  get(api.g_string_free, "g_string_free");  // glib, loaded with the library
  get(api.set_n_threads, "chafa_set_n_threads");
  // The table may now hold addresses into the closed library, but `api_` is set only on full
  // success, so they are not called. On success the handle stays open for the life of the process,
  // keeping the pointers valid.
  if (!ok) {
    dlclose(handle);
    why = "Рисунок не показан: библиотека libchafa не той версии.";
    return false;
  }
  // One picture is small work: handing it to a pool of threads costs more, on a busy machine most.
  api.set_n_threads(1);
  api_ = &api;
  return true;
}

// `rgb` must hold width * height * 3 bytes with no padding between rows.
std::u32string ChafaLibrary::Symbols(const uint8_t* rgb, int width, int height, int cols, int rows,
                                     uint32_t symbol_tags) {
  const Api& a = *api_;
  CSymbolMap* map = a.symbol_map_new();
  a.symbol_map_add_by_tags(map, static_cast<int>(symbol_tags));
  CConfig* config = a.config_new();
  a.config_set_geometry(config, cols, rows);
  a.config_set_canvas_mode(config, kCanvasModeFgBg);
  a.config_set_pixel_mode(config, kSymbols);
  a.config_set_symbol_map(config, map);
  a.config_set_fg_color(config, 0xFFFFFF);
  a.config_set_bg_color(config, 0x000000);
  a.config_set_dither_mode(config, kDitherNone);
  a.config_set_work_factor(config, 0.0f);
  CCanvas* canvas = a.canvas_new(config);
  // The last argument is the bytes per row: a picture 100 pixels wide has rows of 300 bytes.
  a.canvas_draw_all_pixels(canvas, kPixelRgb8, rgb, width, height, width * 3);
  std::u32string out;
  out.reserve(static_cast<size_t>(cols) * rows);
  // No line breaks are added: cell (c, r) lands at index r * cols + c, so with 80 columns, column
  // 5 of row 2 is at 165.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) out += static_cast<char32_t>(a.canvas_get_char_at(canvas, c, r));
  a.canvas_unref(canvas);
  a.config_unref(config);
  a.symbol_map_unref(map);
  return out;
}

std::string ChafaLibrary::Image(PixelMode mode, const uint8_t* rgb, int width, int height, int cols, int rows,
                                int cell_width, int cell_height) {
  const Api& a = *api_;
  CConfig* config = a.config_new();
  a.config_set_geometry(config, cols, rows);
  // Pixel output needs the cell size to know its extent: 40 columns of 10 pixels make an image 400
  // pixels wide.
  a.config_set_cell_geometry(config, cell_width, cell_height);
  // The 16 colours hold white, black and the greys of smoothed text; a palette of the picture's own
  // would cost more time than the whole rest of showing it.
  a.config_set_canvas_mode(config, kCanvasModeIndexed16);
  a.config_set_pixel_mode(config, mode);
  a.config_set_dither_mode(config, kDitherNone);
  CCanvas* canvas = a.canvas_new(config);
  a.canvas_draw_all_pixels(canvas, kPixelRgb8, rgb, width, height, width * 3);
  // The sequences of the way asked for, whatever terminal the environment names.
  const char* env_sixel[] = {"TERM=foot", nullptr};
  const char* env_kitty[] = {"TERM=xterm-kitty", nullptr};
  const char* env_iterm[] = {"TERM_PROGRAM=iTerm.app", "TERM=xterm-256color", nullptr};
  // Any mode other than kKitty and kIterm2 takes the sixel environment.
  const char** env = mode == kKitty ? env_kitty : mode == kIterm2 ? env_iterm : env_sixel;
  CTermInfo* info = a.term_db_detect(a.term_db_get_default(), const_cast<char**>(env));
  GStringLayout* printed = a.canvas_print(canvas, info);
  // Copied by length before the GString is freed; a null result becomes an empty string.
  std::string out = printed ? std::string(printed->str, printed->len) : std::string();
  // The 1 asks glib to free the character buffer along with the GString, so nothing is returned
  // that needs freeing.
  if (printed) a.g_string_free(printed, 1);
  a.term_info_unref(info);
  a.canvas_unref(canvas);
  a.config_unref(config);
  return out;
}

}  // namespace kv
