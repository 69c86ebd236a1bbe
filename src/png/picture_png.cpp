/*
 * Turns calculator pictures into PNG data, stores them as new files and decodes PNG back to RGB,
 * with libpng looked up at run time through one shared table of functions. A picture at screen
 * size goes through libpng's simplified interface with a byte per pixel; one at a chosen size is
 * drawn in bands and written row by row in one-bit grey. The encoders answer a failure with an
 * empty vector, which the saving functions turn into a message for the user. Files are created
 * exclusively, so saving never replaces an existing one.
 */
#include "png/picture_png.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace kv {

namespace {

// libpng, loaded when the first picture is saved or printed: linked in, it and zlib would be loaded
// at every start of the program.
struct Libpng {
  // The types come from png.h through decltype, which names the functions without calling them, so
  // no link-time dependency on the library arises.
  decltype(&png_image_write_to_memory) write_to_memory = nullptr;
  decltype(&png_image_begin_read_from_memory) begin_read_from_memory = nullptr;
  decltype(&png_image_finish_read) finish_read = nullptr;
  decltype(&png_image_free) free = nullptr;
  bool loaded = false;
  // Row by row, for pictures larger than is worth holding a byte a pixel of.
  decltype(&png_create_write_struct) create_write_struct = nullptr;
  decltype(&png_create_info_struct) create_info_struct = nullptr;
  decltype(&png_destroy_write_struct) destroy_write_struct = nullptr;
  decltype(&png_set_longjmp_fn) set_longjmp_fn = nullptr;
  decltype(&png_set_write_fn) set_write_fn = nullptr;
  decltype(&png_set_IHDR) set_ihdr = nullptr;
  decltype(&png_write_info) write_info = nullptr;
  decltype(&png_write_row) write_row = nullptr;
  decltype(&png_write_end) write_end = nullptr;
  decltype(&png_get_io_ptr) get_io_ptr = nullptr;
  decltype(&png_set_compression_mem_level) set_compression_mem_level = nullptr;
  decltype(&png_set_compression_window_bits) set_compression_window_bits = nullptr;
  // Kept apart from `loaded`: a library that lacks one of the row functions can still serve the
  // simplified interface.
  bool rows_loaded = false;
};

const Libpng& Png() {
  // Runs once, at the first call, and the outcome holds for the rest of the run; a failed load is
  // not tried again. The handle is never closed, because the function pointers are valid only
  // while the library stays loaded.
  static const Libpng png = [] {
    Libpng p;
    void* handle = dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return p;
    p.write_to_memory =
        reinterpret_cast<decltype(p.write_to_memory)>(dlsym(handle, "png_image_write_to_memory"));
    p.begin_read_from_memory = reinterpret_cast<decltype(p.begin_read_from_memory)>(
        dlsym(handle, "png_image_begin_read_from_memory"));
    p.finish_read = reinterpret_cast<decltype(p.finish_read)>(dlsym(handle, "png_image_finish_read"));
    p.free = reinterpret_cast<decltype(p.free)>(dlsym(handle, "png_image_free"));
    p.loaded = p.write_to_memory && p.begin_read_from_memory && p.finish_read && p.free;
    // Every one is looked up, the missing ones left null.
    bool all_found = true;
    auto get = [handle, &all_found](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
      all_found = all_found && fn != nullptr;
    };
    get(p.create_write_struct, "png_create_write_struct");
    get(p.create_info_struct, "png_create_info_struct");
    get(p.destroy_write_struct, "png_destroy_write_struct");
    get(p.set_longjmp_fn, "png_set_longjmp_fn");
    get(p.set_write_fn, "png_set_write_fn");
    get(p.set_ihdr, "png_set_IHDR");
    get(p.write_info, "png_write_info");
    get(p.write_row, "png_write_row");
    get(p.write_end, "png_write_end");
    get(p.get_io_ptr, "png_get_io_ptr");
    get(p.set_compression_mem_level, "png_set_compression_mem_level");
    get(p.set_compression_window_bits, "png_set_compression_window_bits");
    p.rows_loaded = all_found;
    return p;
  }();
  return png;
}

}  // namespace

std::string PngUnavailable() {
  return Png().loaded ? std::string()
                      : std::string(
                            "Не найдена библиотека libpng16.so.16 (пакет libpng16-16): рисунок нельзя "
                            "записать в PNG.");
}

std::vector<unsigned char> EncodePicturePng(const GraphicsScreen& picture, PictureInk ink) {
  constexpr int w = GraphicsScreen::kWidth, h = GraphicsScreen::kHeight;
  std::vector<unsigned char> indices(static_cast<size_t>(w) * h);
  std::vector<unsigned char> colormap;
  if (ink == PictureInk::kScreen) {
    // The colormap follows the palette's order, so a pixel's value can serve directly as its
    // index.
    for (const Rgb& c : kScreenPalette) colormap.insert(colormap.end(), {c.r, c.g, c.b});
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        indices[static_cast<size_t>(y) * w + x] = static_cast<unsigned char>(picture.Pixel(x, y));
  } else {
    // Index 0 is white and index 1 black: the background becomes paper, and every other colour is
    // printed as black ink.
    colormap = {255, 255, 255, 0, 0, 0};  // two entries: a 1-bit image
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        indices[static_cast<size_t>(y) * w + x] = picture.Pixel(x, y) != GraphicsScreen::kBackground ? 1 : 0;
  }
  // The simplified API reports errors by its return value (no longjmp through this code).
  png_image image;
  // The simplified interface requires a cleared structure before the version is set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 3);
  const Libpng& png = Png();
  if (!png.loaded) return {};
  png_alloc_size_t size = 0;
  // The first call has no buffer and only asks for the size; the second one writes. The size is
  // then set to the bytes really used, and the vector is cut to it.
  if (!png.write_to_memory(&image, nullptr, &size, 0, indices.data(), w, colormap.data())) return {};
  std::vector<unsigned char> out(size);
  if (!png.write_to_memory(&image, out.data(), &size, 0, indices.data(), w, colormap.data())) return {};
  out.resize(size);
  return out;
}

namespace {

struct PngOutput {
  std::vector<unsigned char>* bytes;
  bool out_of_memory = false;
};

// Called from inside libpng's C code, through which a C++ exception must not pass. A failed
// allocation is therefore only flagged here, and the encoder checks the flag between rows.
void AppendPngBytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<PngOutput*>(Png().get_io_ptr(png));
  try {
    out->bytes->insert(out->bytes->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    out->out_of_memory = true;
  }
}

// With a null flush function libpng would fall back on its own, which treats the output pointer as
// a FILE.
void FlushNothing(png_structp) {}

}  // namespace

std::vector<unsigned char> EncodePictureAtPng(const GraphicsScreen& picture, int width, int height) {
  const Libpng& png = Png();
  if (!png.rows_loaded || width <= 0 || height <= 0) return {};
  std::vector<unsigned char> bytes;
  PngOutput out{&bytes};
  png_structp p = png.create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!p) return {};
  png_infop info = png.create_info_struct(p);
  // libpng reports its errors by a long jump back here; nothing between owns anything.
  if (!info || setjmp(*png.set_longjmp_fn(p, longjmp, sizeof(jmp_buf)))) {
    png.destroy_write_struct(&p, &info);
    return {};
  }
  png.set_write_fn(p, &out, AppendPngBytes, FlushNothing);
  // A picture is mostly long runs of black: a small window compresses it as well, in a few kilobytes
  // of memory instead of a quarter of a megabyte.
  png.set_compression_mem_level(p, 2);
  // A window of 10 bits is 1024 bytes. By zlib's formula the compressor needs about 4096 + 2048
  // bytes with these settings, against 131072 + 131072 with the usual 15 bits and level 8.
  png.set_compression_window_bits(p, 10);
  // One bit per pixel in grey, where 1 is white and 0 black; the rows passed on must be packed
  // eight pixels to the byte.
  png.set_ihdr(p, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png.write_info(p, info);
  // Limits the drawing held in memory to 96 rows at a time. For a height of 200 the bands start at
  // 0, 96 and 192, and the last has only 8 rows left to give, so the inner loop goes by the band's
  // own height.
  constexpr int kBand = 96;
  const PictureDrawing drawing(picture, width, height);
  for (int top = 0; top < height && !out.out_of_memory; top += kBand) {
    const PictureBitmap band = drawing.Band(top, kBand);
    for (int y = 0; y < band.height() && !out.out_of_memory; ++y) png.write_row(p, band.Row(y));
  }
  if (!out.out_of_memory) png.write_end(p, nullptr);
  png.destroy_write_struct(&p, &info);
  if (out.out_of_memory) return {};
  return bytes;
}

namespace {

// Creates `path` (never an existing file) with the bytes; 0 or the errno of the failure. A file that
// could not be written whole is removed again.
int WriteNewFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  // O_EXCL makes the check and the creation one step, so two programs cannot both take the same
  // name. An existing file gives EEXIST and returns before the unlink below can reach it.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return errno;
  int error = 0;
  // A write may take only part of the data, so the loop goes on from where it stopped. A result of
  // 0 is treated as a full disk, since repeating it could go on forever.
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only at closing. An earlier error is kept, as it is
  // the cause.
  if (close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) unlink(path.c_str());
  return error;
}

std::string FileError(const std::string& path, int error) {
  if (error == EEXIST) return "Файл " + path + " уже есть.";
  return "Файл " + path + " не записан: " + std::strerror(error) + ".";
}

constexpr const char* kNoMemory = "Не хватает памяти для рисунка.";

}  // namespace

bool WritePicturePng(const GraphicsScreen& picture, PictureInk ink, const std::string& path,
                     std::string& why) {
  const std::vector<unsigned char> png = EncodePicturePng(picture, ink);
  if (png.empty()) {
    // An empty result has two explanations here: if the library is present, lack of memory is
    // reported.
    why = PngUnavailable().empty() ? kNoMemory : PngUnavailable();
    return false;
  }
  const int error = WriteNewFile(path, png);
  if (error != 0) why = FileError(path, error);
  return error == 0;
}

std::string SavePictureNumbered(const GraphicsScreen& picture, const std::string& dir, std::string& why) {
  const std::vector<unsigned char> png = EncodePicturePng(picture, PictureInk::kScreen);
  if (png.empty()) {
    why = PngUnavailable().empty() ? kNoMemory : PngUnavailable();
    return {};
  }
  // The picture is encoded once, and the names are tried in turn. With numbers 1 and 2 taken, the
  // third attempt succeeds; a gap left by a deleted file is filled first. Only EEXIST moves on to
  // the next number, as another error, such as a missing directory, would repeat for each name.
  for (int n = 1; n <= kMaxNumberedPictures; ++n) {
    const std::string name = NumberedPictureName(n);
    const std::string path = dir.empty() ? std::string(name) : dir + "/" + name;
    const int error = WriteNewFile(path, png);
    if (error == 0) return name;
    if (error != EEXIST) {
      why = FileError(name, error);
      return {};
    }
  }
  why = "Рисунок не сохранён: имена от picture-0001.png до picture-9999.png все заняты.";
  return {};
}

bool DecodePng(const std::vector<unsigned char>& png, RgbImage& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  const Libpng& lib = Png();
  if (!lib.loaded || !lib.begin_read_from_memory(&image, png.data(), png.size())) return false;
  // The format must be set before the size is computed, since it decides the bytes per pixel: 3
  // for RGB, so an image of 10 by 4 takes 120 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!lib.finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    lib.free(&image);
    return false;
  }
  // `out` is changed only after decoding has succeeded; on failure the caller's image stays as it
  // was.
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb = std::move(rgb);
  return true;
}

}  // namespace kv
