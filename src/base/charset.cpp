/*
 * Finds out whether the environment's locale uses a one-byte character set and converts UTF-8 text
 * to it. The codeset's name comes from the C library; Named then tries all 256 byte values through
 * iconv and keeps the answers in two tables, high_ from byte to character and bytes_ from
 * character to byte. FromUtf8 uses neither table: it opens iconv again by name_.
 */
#include "base/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdint>

namespace kv {
namespace {

// "UTF-8", "utf8", "UTF_8" alike.
bool IsUtf8(std::string name) {
  std::string plain;
  for (char c : name)
    if (c != '-' && c != '_') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return plain == "utf8";
}

// An iconv descriptor that closes itself.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// kIncomplete marks a byte that only begins a character, the sign of a multibyte set; kNone is a
// byte without a character.
enum class One { kCharacter, kNone, kIncomplete };

// The character of one byte of the set.
One CharacterOf(const Converter& c, unsigned char b, char32_t& ch) {
  // Back to the initial shift state, since one descriptor serves all the bytes and an earlier one
  // may have left it changed.
  iconv(c.get(), nullptr, nullptr, nullptr, nullptr);
  char in[1] = {static_cast<char>(b)};
  unsigned char out[8] = {};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  size_t in_left = 1, out_left = sizeof out;
  const size_t r = iconv(c.get(), &inp, &in_left, &outp, &out_left);
  if (r == static_cast<size_t>(-1)) return errno == EINVAL ? One::kIncomplete : One::kNone;
  if (sizeof out - out_left != 4) return One::kNone;
  // Lowest byte first, to match the UTF-32LE that Named asks for: 10 04 00 00 is U+0410.
  ch = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24);
  return One::kCharacter;
}

// A stray continuation byte counts as 1, so the caller's skip still moves forward.
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string EnvironmentCodeset() {
  // Through setlocale, put back at once: newlocale keeps a copy of LOCPATH it never frees.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied, because the next setlocale call may overwrite the string it returned.
  const std::string saved = current ? current : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "")) {
    const char* name = nl_langinfo(CODESET);
    codeset = name ? name : "";
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return codeset;
}

std::optional<EightBitCharset> EightBitCharset::Named(const std::string& codeset) {
  if (codeset.empty() || IsUtf8(codeset)) return std::nullopt;
  Converter c("UTF-32LE", codeset);
  if (!c.ok()) return std::nullopt;
  EightBitCharset set;
  set.name_ = codeset;
  bool any = false;
  for (int b = 0; b < 256; ++b) {
    char32_t ch = 0;
    const One one = CharacterOf(c, static_cast<unsigned char>(b), ch);
    if (one == One::kIncomplete) return std::nullopt;  // more bytes a character
    if (b < 0x80) {
      // Only sets that keep ASCII as it is: the program's escape sequences and digits go through.
      if (one != One::kCharacter || ch != static_cast<char32_t>(b)) return std::nullopt;
      continue;
    }
    // Below 0xA0 lie the C1 controls; surrogates and values past 0x10FFFF are no characters
    // either. Such bytes keep 0 in high_.
    if (one != One::kCharacter || ch < 0xA0 || (ch >= 0xD800 && ch < 0xE000) || ch > 0x10FFFF) continue;
    set.high_[static_cast<size_t>(b - 0x80)] = ch;
    set.bytes_.emplace_back(ch, static_cast<unsigned char>(b));
    any = true;
  }
  if (!any) return std::nullopt;  // ASCII
  // Byte needs this order for its binary search. Where two bytes give the same character, the
  // stable sort keeps the lower byte first, and that is the one found.
  std::stable_sort(set.bytes_.begin(), set.bytes_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return set;
}

std::optional<EightBitCharset> EightBitCharset::OfEnvironment() {
  return Named(EnvironmentCodeset());
}

unsigned char EightBitCharset::Byte(char32_t ch) const {
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  auto it = std::lower_bound(bytes_.begin(), bytes_.end(), ch,
                             [](const auto& entry, char32_t c) { return entry.first < c; });
  return it != bytes_.end() && it->first == ch ? it->second : 0;
}

std::string EightBitCharset::FromUtf8(std::string_view utf8) const {
  std::string out;
  Converter c(name_ + "//TRANSLIT", "UTF-8");
  if (!c.ok()) {
    for (char ch : utf8) out += static_cast<unsigned char>(ch) < 0x80 ? ch : '?';
    return out;
  }
  std::string in(utf8);
  char* inp = in.data();
  size_t in_left = in.size();
  char buffer[256];
  while (in_left > 0) {
    char* outp = buffer;
    size_t out_left = sizeof buffer;
    const size_t r = iconv(c.get(), &inp, &in_left, &outp, &out_left);
    // Taken before the result is checked: iconv has already written what it converted before it
    // stopped.
    out.append(buffer, static_cast<size_t>(outp - buffer));
    if (r != static_cast<size_t>(-1)) break;
    // The buffer was full; inp and in_left have moved on, so the next round continues from there.
    if (errno == E2BIG) continue;
    // A character the set lacks and iconv cannot spell: "?" in its place.
    out += '?';
    // The minimum keeps a character cut off at the end of the text from carrying inp past it.
    const size_t skip = std::min(in_left, Utf8Length(static_cast<unsigned char>(*inp)));
    inp += skip;
    in_left -= skip;
  }
  return out;
}

std::string ForTheEnvironment(std::string_view utf8) {
  // Looked up once, on the first call; later changes to the environment have no effect.
  static const std::optional<EightBitCharset> set = EightBitCharset::OfEnvironment();
  return set ? set->FromUtf8(utf8) : std::string(utf8);
}

}  // namespace kv
