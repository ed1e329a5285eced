#include "view/wrap_rows.h"

#include <cstddef>

#include "document/fast_tab_width.h"

namespace {

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// One character of the text, as the breaking rules see it.
struct Cell {
  uint32_t bytes;
  unsigned code;
};

Cell CellAt(const char* text, uint32_t n, uint32_t at) {
  const auto b = static_cast<unsigned char>(text[at]);
  if (IsLead(b) && at + 1 < n) return {2, b * 256u + static_cast<unsigned char>(text[at + 1])};
  return {1, b};
}

int ColumnsOf(const Cell& c, int64_t column, int tab) {
  if (c.code == '\t') return static_cast<int>(TabColumns(static_cast<uint64_t>(column), static_cast<unsigned>(tab)));
  return c.bytes == 2 ? 2 : 1;
}

ColumnPlace After(const ColumnPlace& p, const Cell& c, int tab) {
  return {p.charIndex + 1, p.byte + c.bytes, p.column + ColumnsOf(c, p.column, tab)};
}

// A place and the character before it, kept while walking so that the rules
// can step back over the row without decoding it backwards.
struct Step {
  ColumnPlace at;
  unsigned before;  // code of the character ending just before `at`
};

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

ColumnPlace NextRowStart(const char* text, uint32_t n, int tab, int windowColumns, ColumnPlace from) {
  if (from.byte >= n) return from;
  const int content = RowContentColumns(windowColumns);
  const int64_t rowStart = from.column;
  // The places of the row, each with the class of the character before it: a
  // row is at most windowColumns characters, so this stays small.
  thread_local std::vector<Step> steps;
  steps.clear();
  steps.push_back({from, 0});
  ColumnPlace p = from;
  Cell c = CellAt(text, n, p.byte);
  // Greedy: as many whole characters as the row holds, at least one.
  for (;;) {
    const ColumnPlace q = After(p, c, tab);
    if (q.column - rowStart > content && p.byte != from.byte) break;
    steps.push_back({q, c.code});
    p = q;
    if (p.byte >= n) return p;
    c = CellAt(text, n, p.byte);
  }
  // A character that may not begin a row hangs in the two columns kept free.
  if (BreakClassOf(c.code) == BREAK_NO_START) {
    const ColumnPlace q = After(p, c, tab);
    if (q.column - rowStart <= windowColumns) {
      steps.push_back({q, c.code});
      p = q;
      if (p.byte >= n) return p;
      c = CellAt(text, n, p.byte);
    }
  }
  // Step back to the last place where the rules allow a break.
  const ColumnPlace greedy = p;
  unsigned next = c.code;
  for (size_t k = steps.size() - 1; k > 0; --k) {
    const int after = BreakClassOf(next);
    const int before = BreakClassOf(steps[k].before);
    const bool allowed = after != BREAK_NO_START && before != BREAK_NO_END &&
                         !(before == BREAK_WORD && after == BREAK_WORD);
    if (allowed) return steps[k].at;
    next = steps[k].before;
  }
  return greedy;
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
