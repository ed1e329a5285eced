// Breaks arbitrary bytes into rows at arbitrary widths and tab widths: the rows
// start on character starts, one after another, each holds at least one
// character and no more than the window unless one character alone is wider,
// a row's end is where the next row's walk begins, and breaking again after an
// edit gives the rows of breaking the edited text whole.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "view/wrap_rows.h"

namespace {

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int tab = data[0] % 16 + 1;
  const int window = data[1] % 120 + 1;
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  text.resize(strnlen(text.c_str(), text.size()));
  const auto n = static_cast<uint32_t>(text.size());
  const auto rows = BreakRows(text.data(), n, tab, window);
  Check(!rows.empty() && rows[0].byte == 0 && rows[0].charIndex == 0 && rows[0].column == 0);
  // Every character start with its index and column, walked plainly.
  std::string isStart(n + 1, 0);
  std::basic_string<int64_t> columnAt(n + 1, -1);
  std::basic_string<int> indexAt(n + 1, -1);
  int64_t column = 0;
  int index = 0;
  for (uint32_t i = 0;;) {
    isStart[i] = 1;
    columnAt[i] = column;
    indexAt[i] = index;
    if (i >= n) break;
    const bool pair = IsLead(static_cast<unsigned char>(text[i])) && i + 1 < n;
    column += text[i] == '\t' ? tab - column % tab : pair ? 2 : 1;
    i += pair ? 2 : 1;
    ++index;
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    const ColumnPlace& p = rows[r];
    Check(p.byte < n || (n == 0 && r == 0));
    Check(isStart[p.byte] && columnAt[p.byte] == p.column && indexAt[p.byte] == p.charIndex);
    const ColumnPlace end = r + 1 < rows.size() ? rows[r + 1] : ColumnPlace{indexAt[n], n, columnAt[n]};
    Check(end.byte > p.byte || n == 0);
    Check(end.charIndex - p.charIndex == 1 || end.column - p.column <= window);
    Check(NextRowStart(text.data(), n, tab, window, p).byte == end.byte);
  }
  // After an edit (bytes cut out and others put in at one place), breaking again
  // from the old rows gives the rows of breaking the new text whole.
  if (n >= 4) {
    const uint32_t at = static_cast<unsigned char>(text[0]) * 7u % n;
    const uint32_t cut = std::min<uint32_t>(static_cast<unsigned char>(text[1]) % 5, n - at);
    const std::string put = text.substr(n / 2, static_cast<unsigned char>(text[2]) % 4);
    std::string edited = text.substr(0, at) + put + text.substr(at + cut);
    edited.resize(strnlen(edited.c_str(), edited.size()));
    const auto m = static_cast<uint32_t>(edited.size());
    const auto again = BreakRowsAgain(text.data(), n, rows, edited.data(), m, tab, window);
    const auto whole = BreakRows(edited.data(), m, tab, window);
    Check(again.size() == whole.size());
    for (size_t r = 0; r < whole.size(); ++r)
      Check(again[r].byte == whole[r].byte && again[r].charIndex == whole[r].charIndex &&
            again[r].column == whole[r].column);
  }
  return 0;
}
