#include "platform/core/cp932_convert.h"

#include <iconv.h>

#include <cerrno>

namespace {

// One converter per direction and thread: opening one costs far more than a short
// conversion, and the drawing code converts many short runs.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts from input[*pos] on, appending to *out; stops at the end or at the first
  // sequence it cannot convert (pos then points at it). Returns true at the end.
  bool Run(std::string_view input, size_t* pos, std::string* out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[1024];
    while (*pos < input.size()) {
      char* in = const_cast<char*>(input.data()) + *pos;
      size_t inLeft = input.size() - *pos;
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t result = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      int error = errno;
      out->append(buffer, outPtr - buffer);
      *pos = input.size() - inLeft;
      if (result != static_cast<size_t>(-1)) continue;
      if (error == E2BIG) continue;
      return false;  // EILSEQ or EINVAL (a sequence cut short at the end)
    }
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& FromCp932() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

Converter& ToCp932() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

// Length of the well-formed UTF-8 sequence at text[pos], or 0 when there is none.
size_t Utf8SequenceLength(std::string_view text, size_t pos) {
  unsigned char lead = static_cast<unsigned char>(text[pos]);
  size_t length;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  if (pos + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool Strict(Converter& converter, std::string_view input, std::string* out, size_t* badOffset) {
  if (IsAscii(input)) {
    out->assign(input);
    return true;
  }
  std::string result;
  size_t pos = 0;
  if (!converter.usable() || !converter.Run(input, &pos, &result)) {
    if (badOffset) *badOffset = pos;
    return false;
  }
  *out = std::move(result);
  return true;
}

}  // namespace

bool Cp932ToUtf8(std::string_view cp932, std::string* out, size_t* badOffset) {
  return Strict(FromCp932(), cp932, out, badOffset);
}

bool Utf8ToCp932(std::string_view utf8, std::string* out, size_t* badOffset) {
  return Strict(ToCp932(), utf8, out, badOffset);
}

std::string Cp932ToUtf8Lossy(std::string_view cp932, std::vector<Cp932Span>* bad) {
  if (bad) bad->clear();
  if (IsAscii(cp932)) return std::string(cp932);
  std::string out;
  Converter& converter = FromCp932();
  size_t pos = 0;
  while (!converter.Run(cp932, &pos, &out)) {
    // One mark per byte that starts no character, so the next byte gets its own chance
    // (a lone lead byte before a line end must not swallow it).
    out.append("\xEF\xBF\xBD");
    if (bad) bad->push_back({pos, 1});
    ++pos;
    if (!converter.usable()) break;
  }
  return out;
}

std::string Utf8ToCp932Lossy(std::string_view utf8, size_t* replaced) {
  if (replaced) *replaced = 0;
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  Converter& converter = ToCp932();
  size_t pos = 0;
  while (!converter.Run(utf8, &pos, &out)) {
    out.push_back('?');
    if (replaced) ++*replaced;
    size_t length = Utf8SequenceLength(utf8, pos);
    pos += length == 0 ? 1 : length;
    if (!converter.usable()) break;
  }
  return out;
}
