#include "view/wrap_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "document/fast_tab_width.h"

namespace {

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The code of the character at `at` and its length in bytes.
unsigned CodeAt(const unsigned char* text, uint32_t n, uint32_t at, uint32_t* bytes) {
  const unsigned b = text[at];
  if (IsLead(static_cast<unsigned char>(b)) && at + 1 < n) {
    *bytes = 2;
    return b * 256u + text[at + 1];
  }
  *bytes = 1;
  return b;
}

// The classes of the characters that matter, looked up rather than compared:
// single bytes, and pairs whose lead byte is 0x81 to 0x83.
struct ClassTables {
  unsigned char single[256];
  unsigned char pair[3][256];
};

const ClassTables& Tables() {
  static const ClassTables tables = [] {
    ClassTables t{};
    for (unsigned b = 0; b < 256; ++b) t.single[b] = static_cast<unsigned char>(BreakClassOf(b));
    for (unsigned lead = 0; lead < 3; ++lead)
      for (unsigned trail = 0; trail < 256; ++trail)
        t.pair[lead][trail] = static_cast<unsigned char>(BreakClassOf((0x81 + lead) * 256 + trail));
    return t;
  }();
  return tables;
}

int ClassOf(unsigned code) {
  const ClassTables& t = Tables();
  if (code < 256) return t.single[code];
  const unsigned lead = code >> 8;
  if (lead < 0x81 || lead > 0x83) return BREAK_PLAIN;
  return t.pair[lead - 0x81][code & 0xFF];
}

}  // namespace

int BreakClassOf(unsigned code) {
  switch (code) {
    // 、。，．・：；？！ヽヾゝゞー々
    case 0x8141: case 0x8142: case 0x8143: case 0x8144: case 0x8145: case 0x8146: case 0x8147:
    case 0x8148: case 0x8149: case 0x8152: case 0x8153: case 0x8154: case 0x8155: case 0x815B:
    case 0x8158:
    // closing brackets and quotes: ’”）〕］｝〉》」』】
    case 0x8166: case 0x8168: case 0x816A: case 0x816C: case 0x816E: case 0x8170: case 0x8172:
    case 0x8174: case 0x8176: case 0x8178: case 0x817A:
    // small hiragana ぁぃぅぇぉっゃゅょゎ
    case 0x829F: case 0x82A1: case 0x82A3: case 0x82A5: case 0x82A7: case 0x82C1: case 0x82E1:
    case 0x82E3: case 0x82E5: case 0x82EC:
    // small katakana ァィゥェォッャュョヮヵヶ
    case 0x8340: case 0x8342: case 0x8344: case 0x8346: case 0x8348: case 0x8362: case 0x8383:
    case 0x8385: case 0x8387: case 0x838E: case 0x8395: case 0x8396:
    // single-byte: ) ] } , . : ; ? ! and the half-width ｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ
    case ')': case ']': case '}': case ',': case '.': case ':': case ';': case '?': case '!':
    case 0xA1: case 0xA3: case 0xA4: case 0xA5: case 0xA7: case 0xA8: case 0xA9: case 0xAA:
    case 0xAB: case 0xAC: case 0xAD: case 0xAE: case 0xAF: case 0xB0: case 0xDE: case 0xDF:
      return BREAK_NO_START;
    // opening brackets and quotes: ‘“（〔［｛〈《「『【, ( [ { and ｢
    case 0x8165: case 0x8167: case 0x8169: case 0x816B: case 0x816D: case 0x816F: case 0x8171:
    case 0x8173: case 0x8175: case 0x8177: case 0x8179:
    case '(': case '[': case '{': case 0xA2:
      return BREAK_NO_END;
    default:
      break;
  }
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
    return BREAK_WORD;
  return BREAK_PLAIN;
}

ColumnPlace NextRowStart(const char* chars, uint32_t n, int tab, int windowColumns, ColumnPlace from) {
  if (from.byte >= n) return from;
  const auto* text = reinterpret_cast<const unsigned char*>(chars);
  const int content = RowContentColumns(windowColumns);
  const int64_t rowStart = from.column;
  // The byte and column after each character of the row, so that the rules can
  // step back over it without decoding Shift-JIS backwards; a row holds at most
  // windowColumns + 1 characters.
  thread_local std::vector<uint32_t> endsStore;
  thread_local std::vector<int64_t> columnsStore;
  const size_t most = static_cast<size_t>(windowColumns) + 3;
  if (endsStore.size() < most) {
    endsStore.resize(most);
    columnsStore.resize(most);
  }
  uint32_t* const ends = endsStore.data();
  int64_t* const columns = columnsStore.data();
  ends[0] = from.byte;
  columns[0] = from.column;
  size_t k = 0;  // characters taken
  uint32_t at = from.byte;
  int64_t column = from.column;
  uint32_t bytes = 1;
  unsigned code = CodeAt(text, n, at, &bytes);
  // Greedy: as many whole characters as the row holds, at least one.
  for (;;) {
    const int64_t width = code == '\t' ? TabColumns(static_cast<uint64_t>(column), static_cast<unsigned>(tab))
                                        : static_cast<int64_t>(bytes);
    if (column + width - rowStart > content && k > 0) break;
    at += bytes;
    column += width;
    ++k;
    ends[k] = at;
    columns[k] = column;
    if (at >= n) return {from.charIndex + static_cast<int>(k), at, column};
    code = CodeAt(text, n, at, &bytes);
  }
  // A character that may not begin a row hangs in the two columns kept free.
  if (ClassOf(code) == BREAK_NO_START) {
    const int64_t width = code == '\t' ? TabColumns(static_cast<uint64_t>(column), static_cast<unsigned>(tab))
                                        : static_cast<int64_t>(bytes);
    if (column + width - rowStart <= windowColumns) {
      at += bytes;
      column += width;
      ++k;
      ends[k] = at;
      columns[k] = column;
      if (at >= n) return {from.charIndex + static_cast<int>(k), at, column};
      code = CodeAt(text, n, at, &bytes);
    }
  }
  // Step back to the last place where the rules allow a break.
  const size_t greedy = k;
  int after = ClassOf(code);
  for (; k > 0; --k) {
    uint32_t b = 0;
    const int before = ClassOf(CodeAt(text, n, ends[k - 1], &b));
    if (after != BREAK_NO_START && before != BREAK_NO_END && !(before == BREAK_WORD && after == BREAK_WORD))
      return {from.charIndex + static_cast<int>(k), ends[k], columns[k]};
    after = before;
  }
  return {from.charIndex + static_cast<int>(greedy), ends[greedy], columns[greedy]};
}

namespace {

// Bytes a and b have in common at their starts, compared in blocks first.
uint32_t CommonPrefix(const char* a, const char* b, uint32_t n) {
  constexpr uint32_t kBlock = 256;
  uint32_t i = 0;
  while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock) == 0) i += kBlock;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

uint32_t CommonSuffix(const char* a, uint32_t an, const char* b, uint32_t bn, uint32_t limit) {
  constexpr uint32_t kBlock = 256;
  uint32_t i = 0;
  while (i + kBlock <= limit && std::memcmp(a + an - i - kBlock, b + bn - i - kBlock, kBlock) == 0) i += kBlock;
  while (i < limit && a[an - 1 - i] == b[bn - 1 - i]) ++i;
  return i;
}

}  // namespace

std::vector<ColumnPlace> BreakRowsAgain(const char* before, uint32_t oldN, const std::vector<ColumnPlace>& old,
                                        const char* text, uint32_t n, int tab, int width) {
  if (old.empty()) return BreakRows(text, n, tab, width);
  const uint32_t shorter = std::min(oldN, n);
  const uint32_t prefix = CommonPrefix(before, text, shorter);
  const uint32_t suffix = CommonSuffix(before, oldN, text, n, shorter - prefix);
  const uint32_t reach = static_cast<uint32_t>(width) + 8;
  std::vector<ColumnPlace> rows;
  rows.reserve(old.size() + 4);
  rows.push_back(old[0]);
  for (size_t k = 0; k + 1 < old.size() && old[k].byte + reach <= prefix; ++k) rows.push_back(old[k + 1]);
  const int64_t byteShift = static_cast<int64_t>(n) - oldN;
  const uint32_t sameFromOld = oldN - suffix;
  size_t next = rows.size();
  ColumnPlace p = rows.back();
  for (;;) {
    const ColumnPlace q = NextRowStart(text, n, tab, width, p);
    if (q.byte >= n) return rows;
    // In step again with an old row within the unchanged end: the rest follow.
    while (next < old.size() && static_cast<int64_t>(old[next].byte) + byteShift < q.byte) ++next;
    if (next < old.size() && old[next].byte >= sameFromOld &&
        static_cast<int64_t>(old[next].byte) + byteShift == q.byte && (q.column - old[next].column) % tab == 0) {
      const int charShift = q.charIndex - old[next].charIndex;
      const int64_t columnShift = q.column - old[next].column;
      for (size_t k = next; k < old.size(); ++k)
        rows.push_back({old[k].charIndex + charShift, static_cast<uint32_t>(old[k].byte + byteShift),
                        old[k].column + columnShift});
      return rows;
    }
    rows.push_back(q);
    p = q;
  }
}


std::vector<ColumnPlace> BreakRows(const char* text, uint32_t n, int tab, int windowColumns) {
  std::vector<ColumnPlace> rows{kLineStart};
  ColumnPlace p = kLineStart;
  for (;;) {
    const ColumnPlace q = NextRowStart(text, n, tab, windowColumns, p);
    if (q.byte >= n) break;
    rows.push_back(q);
    p = q;
  }
  return rows;
}
