/*
 * Keeps two accounts of what each window draws: a log of the operations as they were asked for,
 * and a picture holding what would still be visible. Each drawing call goes to the log first;
 * clipping, covering and scrolling then decide what the picture gains, moves or loses. Text bounds
 * come from the current font metrics rule, so drawing and measuring agree. One static state object
 * holds the window records together with the clock, keys, pointer and hooks, and the backend's
 * queries answer from it.
 */
#include <algorithm>
#include <cstring>

#include "platform/core/ipc_watch.h"
#include "platform/core/window_core.h"
#include "platform/headless/headless_state.h"

namespace {

// The window's record, with op added to its drawing log.
HeadlessWindowRecord& Logged(HWND window, const DrawOp& op) {
  HeadlessWindowRecord& record = RecordOf(window);
  record.log.push_back(op);
  return record;
}

RECT Clip(const RECT& a, const RECT& b) { return Intersection(a, b); }

// Takes out of the picture what a new opaque area covers whole.
void Cover(std::vector<DrawOp>& picture, const RECT& area) {
  // An operation goes only when its whole bounds lie inside the area; one covered in part stays
  // whole. With 8 by 16 cells, a four-byte run at (0, 0) is 32 pixels wide, so a fill of 0 to 24
  // leaves it and one of 0 to 32 removes it.
  picture.erase(std::remove_if(picture.begin(), picture.end(),
                               [&](const DrawOp& op) { return Contains(area, BoundsOf(op)); }),
                picture.end());
}

void SetFace(LOGFONTA& font, const char* face) {
  // Clearing the array and copying one byte less than its size leaves a terminating zero even when
  // the name is too long.
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
}

class HeadlessWindowBackend : public WindowBackend {
 public:
  // Assigning a new record drops whatever an earlier window with the same handle value left. The
  // record outlives the window, because WindowDestroyed leaves it alone.
  void WindowCreated(HWND window) override { Headless().windows[window] = HeadlessWindowRecord{}; }
  void WindowDestroyed(HWND) override {}
  void WindowShown(HWND, bool) override {}
  void WindowMoved(HWND, const RECT&, int, int) override {}
  void WindowTextChanged(HWND, const char*) override {}
  void WindowEnabled(HWND, bool) override {}
  void FocusChanged(HWND) override {}
  void ActiveChanged(HWND) override {}
  void PaintPending(HWND) override {}

  void DrawTextRun(HWND window, const TextRunDraw& run) override {
    DrawOp op;
    op.kind = DrawOp::Kind::kText;
    op.x = run.x;
    op.y = run.y;
    op.bytes.assign(run.bytes, static_cast<size_t>(run.length));
    op.font = run.font;
    op.textColor = run.textColor;
    op.bkColor = run.bkColor;
    op.bkMode = run.bkMode;
    op.charExtra = run.charExtra;
    op.clip = run.clip;
    // The log gets the run before clipping, so a run that is clipped away can still be found
    // there.
    HeadlessWindowRecord& record = Logged(window, op);
    RECT bounds = BoundsOf(op);
    if (Empty(Clip(bounds, run.clip))) {
      return;
    }
    // Opaque text hides what lies under its visible part, while transparent text leaves it in the
    // picture. Cover has to run before the push, or the new run could remove itself.
    if (run.bkMode == OPAQUE) {
      Cover(record.picture, Clip(bounds, run.clip));
    }
    record.picture.push_back(op);
  }

  void FillRectangle(HWND window, const RECT& rect, COLORREF colour, const RECT& clip) override {
    DrawOp op;
    op.kind = DrawOp::Kind::kFill;
    op.rect = rect;
    op.colour = colour;
    op.clip = clip;
    HeadlessWindowRecord& record = Logged(window, op);
    RECT shown = Clip(rect, clip);
    if (Empty(shown)) {
      return;
    }
    Cover(record.picture, shown);
    // The picture keeps the clipped rectangle and the log the one asked for, so later covering and
    // scrolling deal only with the part that shows.
    op.rect = shown;
    record.picture.push_back(op);
  }

  void DrawLine(HWND window, POINT from, POINT to, COLORREF colour, int width, const RECT& clip) override {
    DrawOp op;
    op.kind = DrawOp::Kind::kLine;
    op.from = from;
    op.to = to;
    op.colour = colour;
    op.width = width;
    op.clip = clip;
    HeadlessWindowRecord& record = Logged(window, op);
    if (!Empty(Clip(BoundsOf(op), clip))) {
      record.picture.push_back(op);
    }
  }

  void ScrollPicture(HWND window, const RECT& area, int dx, int dy) override {
    DrawOp op;
    op.kind = DrawOp::Kind::kScroll;
    op.rect = area;
    op.dx = dx;
    op.dy = dy;
    HeadlessWindowRecord& record = Logged(window, op);
    std::vector<DrawOp> kept;
    // The loop works on copies and builds a new list, which keeps the drawing order of the
    // operations that survive. For an area from y 0 to 48 moved by dy -16, text at y 16 lands at
    // 0, while text at y 0 lands at -16 and is dropped.
    for (DrawOp item : record.picture) {
      RECT bounds = BoundsOf(item);
      // The top left corner alone decides whether an item moves: one that starts outside the area
      // stays put even if it reaches into it. PtInRect leaves out the right and bottom edges.
      POINT anchor{bounds.left, bounds.top};
      if (!PtInRect(&area, anchor)) {
        kept.push_back(item);  // outside the area nothing moves
        continue;
      }
      // All coordinates are shifted whatever the kind, since BoundsOf reads only those that belong
      // to the item's kind.
      item.x += dx;
      item.y += dy;
      item.from.x += dx;
      item.from.y += dy;
      item.to.x += dx;
      item.to.y += dy;
      item.rect = Offset(item.rect, dx, dy);
      // A fill can be cut to the area. Text and lines stay whole as long as some part of them is
      // still inside.
      if (item.kind == DrawOp::Kind::kFill) {
        item.rect = Clip(item.rect, area);
        if (Empty(item.rect)) {
          continue;
        }
      }
      if (!Empty(Clip(BoundsOf(item), area))) {
        kept.push_back(item);
      }
    }
    record.picture = std::move(kept);
  }

  void PaintFinished(HWND) override {}

  TEXTMETRICA FontMetrics(const LOGFONTA& font) override {
    auto& rule = Headless().metricsRule;
    return rule ? rule(font) : HeadlessDefaultMetrics(font);
  }

  SIZE TextExtent(const LOGFONTA& font, const char*, int length) override {
    TEXTMETRICA metrics = FontMetrics(font);
    // The length counts bytes, so a double-byte character takes two columns: three bytes measure
    // 24 by 16 with the default metrics.
    return SIZE{metrics.tmAveCharWidth * length, metrics.tmHeight};
  }

  LOGFONTA StockFixedFont() override {
    LOGFONTA font{};
    font.lfHeight = kHeadlessLineHeight;
    font.lfWidth = kHeadlessCharWidth;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    SetFace(font, kHeadlessFixedFace);
    return font;
  }

  LOGFONTA StockGuiFont() override {
    LOGFONTA font{};
    // A negative height asks for a character height instead of a cell height. The default metrics
    // ignore it and still report a 16 pixel line.
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    SetFace(font, "IPAPGothic");
    return font;
  }

  void CaretChanged(const CaretView& caret) override { Headless().caret = caret; }
  void ScrollBarChanged(HWND window, int bar, const ScrollBarView& view) override {
    // Slot 1 is the vertical bar and slot 0 any other value; ShownScrollBar uses the same mapping.
    RecordOf(window).bars[bar == SB_VERT ? 1 : 0] = view;
  }
  void CursorChanged(HCURSOR cursor) override {
    Headless().cursor = cursor;
    Headless().cursorChanges.push_back(cursor);
  }

  int SystemMetric(int index) override {
    switch (index) {
      case SM_CXSCREEN: return 1280;
      case SM_CYSCREEN: return 1024;
      case SM_CXVSCROLL:
      case SM_CYHSCROLL:
      case SM_CYVSCROLL:
      case SM_CXHSCROLL:
      case SM_CYVTHUMB:
      case SM_CXHTHUMB: return 16;
      case SM_CYCAPTION: return 20;
      case SM_CYMENU: return 20;
      case SM_CXBORDER:
      case SM_CYBORDER: return 1;
      case SM_CXDLGFRAME:
      case SM_CYDLGFRAME: return 3;
      case SM_CXFRAME:
      case SM_CYFRAME: return 4;
      case SM_CXEDGE:
      case SM_CYEDGE: return 2;
      case SM_CXICON:
      case SM_CYICON:
      case SM_CXCURSOR:
      case SM_CYCURSOR: return 32;
      case SM_CXSMICON:
      case SM_CYSMICON: return 16;
      case SM_CXDOUBLECLK:
      case SM_CYDOUBLECLK:
      case SM_CXDRAG:
      case SM_CYDRAG: return 4;
      case SM_CXFULLSCREEN: return 1280;
      // The screen height less one caption: 1024 - 20.
      case SM_CYFULLSCREEN: return 1004;
      case SM_CXMIN: return 112;
      case SM_CYMIN: return 27;
      case SM_CXSIZE:
      case SM_CYSIZE: return 18;
      default: return 0;
    }
  }

  DWORD Milliseconds() override { return Headless().clock; }
  // The mask keeps the index within the 256 entries of the key table.
  SHORT AsyncKeyState(int virtualKey) override { return Headless().keys[virtualKey & 0xFF]; }
  POINT CursorPosition() override { return Headless().pointer; }
  void MoveCursor(POINT screen) override { Headless().pointer = screen; }
  bool HasInputMethod() override { return Headless().inputMethod; }
  void ImeOpenChanged(HWND window, bool open) override { RecordOf(window).imeOpen = open; }
  void ImeCompositionPlaced(HWND window, POINT client, const LOGFONTA*) override {
    RecordOf(window).compositionPoint = client;
  }

  bool WaitForInput(DWORD timeoutMs) override {
    HeadlessWindowState& state = Headless();
    // The editor's socket is served from the loop, here as on the desktop.
    if (ServeWatchedDescriptors(0) > 0) {
      return true;
    }
    if (state.waitHook) {
      // The hook runs only when no descriptor was served, and its answer becomes the result of the
      // wait.
      return state.waitHook(timeoutMs);
    }
    // Without a harness nothing can arrive while the program waits; a poll is fine.
    return timeoutMs == 0;
  }
};

}  // namespace

WindowBackend& TheWindowBackend() {
  static HeadlessWindowBackend backend;
  return backend;
}

HeadlessWindowState& Headless() {
  static HeadlessWindowState state;
  return state;
}

// Looking up an unknown window creates an empty record, so queries give default values instead of
// failing. Map references stay valid while other windows are added.
HeadlessWindowRecord& RecordOf(HWND window) { return Headless().windows[window]; }

RECT BoundsOf(const DrawOp& op) {
  switch (op.kind) {
    case DrawOp::Kind::kText: {
      TEXTMETRICA metrics = TheWindowBackend().FontMetrics(op.font);
      int length = static_cast<int>(op.bytes.size());
      // The extra spacing counts once per byte: four bytes with an extra of 1 give 8 * 4 + 1 * 4 =
      // 36 pixels.
      int width = metrics.tmAveCharWidth * length + op.charExtra * length;
      // A width of at least 1 keeps the rectangle of an empty run from counting as empty.
      return RECT{op.x, op.y, op.x + std::max(width, 1), op.y + metrics.tmHeight};
    }
    case DrawOp::Kind::kLine:
      // The right and bottom edges are exclusive, hence the added 1: a line from (0, 5) to (10, 5)
      // gives 0, 5, 11, 6. Without it, a level or upright line would have empty bounds and never
      // reach the picture.
      return RECT{std::min(op.from.x, op.to.x), std::min(op.from.y, op.to.y),
                  std::max(op.from.x, op.to.x) + 1, std::max(op.from.y, op.to.y) + 1};
    case DrawOp::Kind::kFill:
    case DrawOp::Kind::kScroll:
      return op.rect;
  }
  return RECT{};
}

TEXTMETRICA HeadlessDefaultMetrics(const LOGFONTA& font) {
  TEXTMETRICA metrics{};
  metrics.tmHeight = kHeadlessLineHeight;
  metrics.tmAscent = 13;
  metrics.tmDescent = 3;
  metrics.tmAveCharWidth = kHeadlessCharWidth;
  metrics.tmMaxCharWidth = 16;
  // A weight of 0 means "don't care" in a LOGFONTA, so it is reported as normal.
  metrics.tmWeight = font.lfWeight == 0 ? FW_NORMAL : font.lfWeight;
  metrics.tmOverhang = 0;
  metrics.tmDigitizedAspectX = 96;
  metrics.tmDigitizedAspectY = 96;
  metrics.tmFirstChar = 0x20;
  metrics.tmLastChar = 0xFC;
  metrics.tmDefaultChar = 0x81;
  metrics.tmBreakChar = 0x20;
  metrics.tmItalic = font.lfItalic;
  metrics.tmUnderlined = font.lfUnderline;
  metrics.tmStruckOut = font.lfStrikeOut;
  // TMPF_FIXED_PITCH set means a variable pitch font.
  metrics.tmPitchAndFamily = static_cast<BYTE>((font.lfPitchAndFamily & 0xF0) |
                                               ((font.lfPitchAndFamily & VARIABLE_PITCH) ? TMPF_FIXED_PITCH : 0));
  metrics.tmCharSet = font.lfCharSet == DEFAULT_CHARSET ? SHIFTJIS_CHARSET : font.lfCharSet;
  return metrics;
}

void SetHeadlessFontMetrics(std::function<TEXTMETRICA(const LOGFONTA&)> rule) {
  // An empty function brings the default metrics back. Bounds are worked out when needed, so a new
  // rule also changes the extent of text already in the picture.
  Headless().metricsRule = std::move(rule);
}
