#include "view/wrap_cache.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "document/fast_tab_width.h"
#include "view/view_state.h"
#include "view/wrap_rows.h"

namespace {

// An entry holds while the document's change count stays: it never comes
// back, while addresses of freed lines and text blocks do, for other text.
struct WrapEntry {
  const char* text = nullptr;
  uint32_t byteLength = 0;
  int charCount = 0;
  int tab = 0;
  int width = 0;
  uint64_t changes = 0;
  WrapRowList rows;
};

// Lines shown or walked over; a long session of scrolling through a big file
// starts the cache over rather than keeping every line's rows.
constexpr size_t kMaxEntries = 8192;
std::unordered_map<const LineNode*, WrapEntry> entries;

// The caret line's text and rows as last broken, when it is long: the next
// edit of it keeps the rows before the change (and those after it, once the
// breaks fall in step again) and breaks only the ones between. Only the bytes
// are compared, so whatever line the copy came from, the rows stay right.
struct LastBroken {
  std::string text;
  int tab = 0;
  int width = 0;
  WrapRowList rows;
};
LastBroken lastBroken;
constexpr uint32_t kKeptLineBytes = 16384;

int WindowColumns() { return viewState.pageCols > 1 ? viewState.pageCols : 1; }

bool SameText(const WrapEntry& e, const LineNode* line, int tab, int width) {
  return e.text == line->text && e.byteLength == line->byteLength && e.charCount == line->charCount &&
         e.tab == tab && e.width == width;
}

}  // namespace

WrapRowList RowsOf(const LineNode* line) {
  static const WrapRowList oneRow = std::make_shared<const std::vector<ColumnPlace>>(1, kLineStart);
  // Before the window has a size there is no edge to break at.
  if (!line || !line->text || line->byteLength == 0 || viewState.clientWidth <= 0) return oneRow;
  const int tab = CurrentTabWidth();
  const int width = WindowColumns();
  auto found = entries.find(line);
  if (found != entries.end()) {
    const WrapEntry& e = found->second;
    if (SameText(e, line, tab, width) && e.changes == documentChanges) return e.rows;
  } else if (entries.size() >= kMaxEntries) {
    entries.clear();
  }
  const auto usable = static_cast<uint32_t>(strnlen(line->text, line->byteLength));
  const bool kept = usable >= kKeptLineBytes && line == viewState.caretLine;
  const bool reuse = kept && lastBroken.rows && lastBroken.tab == tab && lastBroken.width == width;
  WrapEntry& e = entries[line];
  e = WrapEntry{line->text, line->byteLength, line->charCount, tab, width, documentChanges,
                std::make_shared<const std::vector<ColumnPlace>>(
                    reuse ? BreakRowsAgain(lastBroken.text.data(), static_cast<uint32_t>(lastBroken.text.size()), *lastBroken.rows,
                                     line->text, usable, tab, width)
                          : BreakRows(line->text, usable, tab, width))};
  if (kept) {
    lastBroken.text.assign(line->text, usable);
    lastBroken.tab = tab;
    lastBroken.width = width;
    lastBroken.rows = e.rows;
  }
  return e.rows;
}

int64_t RowCountGuess(const LineNode* line) {
  if (!line || !line->text) return 1;
  const int tab = CurrentTabWidth();
  const int width = WindowColumns();
  auto found = entries.find(line);
  if (found != entries.end() && SameText(found->second, line, tab, width))
    return static_cast<int64_t>(found->second.rows->size());
  const int content = RowContentColumns(width);
  // Outside tabs a line is as many columns as bytes.
  return line->byteLength <= static_cast<uint32_t>(content) ? 1 : (line->byteLength + content - 1) / content;
}

void ForgetWrapRows() {
  entries.clear();
  lastBroken = LastBroken{};
}
