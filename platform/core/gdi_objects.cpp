// Fonts, pens, brushes and device contexts as records of the core, and the
// drawing calls, which go to the backend's picture of the window.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include "platform/core/window_core.h"

namespace {

// Keeps fonts, pens, brushes and device contexts as records in two maps, and hands out their
// numeric keys as handles. Drawing calls look up the context, gather its selected objects, colours
// and clip rectangle, and pass the finished request to the window backend, which does the
// painting. Objects are created first, then put into a context with SelectObject, and cannot be
// deleted while a context still holds them. Stock objects and system brushes are made on first
// request and outlive a reset.
enum class GdiKind { kFont, kPen, kBrush };

// One record serves all three kinds, and kind says which fields count: font for a font; style,
// width and colour for a pen; style and the two colour fields for a brush.
struct GdiObject {
  GdiKind kind = GdiKind::kBrush;
  bool stock = false;
  LOGFONTA font{};
  int style = 0;
  int width = 0;
  COLORREF colour = 0;
  // From 0 up, this index replaces colour and is looked up at each use, so the brush follows a
  // change of the system colours. -1 means that colour itself holds.
  int systemColour = -1;  // a brush of GetSysColorBrush
};

struct DeviceContext {
  HWND window = nullptr;
  // Passed along with each drawing request; an empty clip makes the drawing calls skip the
  // backend.
  RECT clip{};
  HGDIOBJ font = nullptr;
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF bkColour = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int charExtra = 0;
  POINT position{};
};

struct GdiState {
  std::map<uintptr_t, GdiObject> objects;
  std::map<uintptr_t, DeviceContext> contexts;
  // Objects and contexts draw from the same counter, so no value names both. It starts far above 1
  // to 31, which BrushColour reads as system colour numbers and not as handles.
  uintptr_t next = 0x10000;
  // Handles by stock index, null until first asked for.
  std::array<HGDIOBJ, 20> stock{};
  std::array<HGDIOBJ, 31> systemBrushes{};
};

GdiState& Gdi() {
  static GdiState state;
  return state;
}

uintptr_t Key(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

HGDIOBJ AddObject(const GdiObject& object) {
  GdiState& gdi = Gdi();
  uintptr_t key = gdi.next++;
  gdi.objects[key] = object;
  return reinterpret_cast<HGDIOBJ>(key);
}

// The pointer goes straight into the map. Adding other objects leaves it valid, but erasing this
// object does not.
GdiObject* FindObject(const void* handle) {
  auto& objects = Gdi().objects;
  auto it = objects.find(Key(handle));
  return it == objects.end() ? nullptr : &it->second;
}

DeviceContext* FindDc(HDC dc) {
  auto& contexts = Gdi().contexts;
  auto it = contexts.find(Key(dc));
  return it == contexts.end() ? nullptr : &it->second;
}

GdiObject StockBrush(COLORREF colour, int style = BS_SOLID) {
  GdiObject o;
  o.kind = GdiKind::kBrush;
  o.stock = true;
  o.colour = colour;
  o.style = style;
  return o;
}

GdiObject StockPen(COLORREF colour, int style = PS_SOLID) {
  GdiObject o;
  o.kind = GdiKind::kPen;
  o.stock = true;
  o.colour = colour;
  o.style = style;
  return o;
}

GdiObject StockFont(const LOGFONTA& font) {
  GdiObject o;
  o.kind = GdiKind::kFont;
  o.stock = true;
  o.font = font;
  return o;
}

// A context whose font can no longer be found gets an all-zero LOGFONTA, so callers have a font
// record to pass on in any case.
const LOGFONTA& FontOf(const DeviceContext& dc) {
  GdiObject* font = FindObject(dc.font);
  static LOGFONTA none{};
  return font == nullptr ? none : font->font;
}

// The window is looked up again each time because it may have been destroyed while the context was
// still held.
bool Drawable(const DeviceContext& dc) {
  return dc.window != nullptr && FindWindowObject(dc.window) != nullptr && !Empty(dc.clip);
}

// Counts CP932 characters, not bytes: 'A' followed by 0x82 0xA0 is 3 bytes but 2 characters. A
// lead byte at the very end has no partner and counts as one.
int CharacterCount(const char* text, int length) {
  int count = 0;
  for (int i = 0; i < length; ++i, ++count) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < length) {
      ++i;
    }
  }
  return count;
}

}  // namespace

HGDIOBJ GetStockObject(int index) {
  GdiState& gdi = Gdi();
  if (index < 0 || index >= static_cast<int>(gdi.stock.size())) {
    return nullptr;
  }
  // The same index gives the same handle each time, so callers may compare stock handles.
  if (gdi.stock[index] != nullptr) {
    return gdi.stock[index];
  }
  WindowBackend& backend = TheWindowBackend();
  GdiObject object;
  switch (index) {
    case WHITE_BRUSH: object = StockBrush(RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: object = StockBrush(RGB(192, 192, 192)); break;
    case GRAY_BRUSH: object = StockBrush(RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: object = StockBrush(RGB(64, 64, 64)); break;
    case BLACK_BRUSH: object = StockBrush(RGB(0, 0, 0)); break;
    // The BS_NULL style, not the colour, is what makes BrushColour report that nothing is painted.
    case NULL_BRUSH: object = StockBrush(0, BS_NULL); break;
    case WHITE_PEN: object = StockPen(RGB(255, 255, 255)); break;
    case BLACK_PEN: object = StockPen(RGB(0, 0, 0)); break;
    case NULL_PEN: object = StockPen(0, PS_NULL); break;
    // These indexes share one backend font, but each gets its own object and handle.
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: object = StockFont(backend.StockFixedFont()); break;
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT: object = StockFont(backend.StockGuiFont()); break;
    case DC_BRUSH: object = StockBrush(RGB(255, 255, 255)); break;
    case DC_PEN: object = StockPen(RGB(0, 0, 0)); break;
    // An index inside the array but without an object here gives null, and nothing is cached for
    // it.
    default: return nullptr;
  }
  gdi.stock[index] = AddObject(object);
  return gdi.stock[index];
}

HBRUSH GetSysColorBrush(int index) {
  GdiState& gdi = Gdi();
  if (index < 0 || index >= static_cast<int>(gdi.systemBrushes.size())) {
    return nullptr;
  }
  if (gdi.systemBrushes[index] == nullptr) {
    // The 0 is only a filler, as systemColour takes over on the next line. Being a stock brush, it
    // survives DeleteObject and ResetGdiObjects.
    GdiObject brush = StockBrush(0);
    brush.systemColour = index;
    gdi.systemBrushes[index] = AddObject(brush);
  }
  return reinterpret_cast<HBRUSH>(gdi.systemBrushes[index]);
}

// Sets *paints to false for an empty brush, an unknown handle or an object that is no brush. The
// returned 0 is also black, so callers must look at *paints before using the colour.
COLORREF BrushColour(HBRUSH brush, bool* paints) {
  *paints = false;
  uintptr_t value = Key(brush);
  // Win32 lets a system colour index plus one stand in for a brush handle: a value of 6 means
  // index 5, COLOR_WINDOW. The plus one keeps index 0 apart from a null brush.
  if (value >= 1 && value <= 31) {
    *paints = true;
    return GetSysColor(static_cast<int>(value - 1));
  }
  GdiObject* object = FindObject(brush);
  if (object == nullptr || object->kind != GdiKind::kBrush || object->style == BS_NULL) {
    return 0;
  }
  *paints = true;
  return object->systemColour >= 0 ? GetSysColor(object->systemColour) : object->colour;
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (font == nullptr) {
    return nullptr;
  }
  GdiObject object;
  object.kind = GdiKind::kFont;
  object.font = *font;
  return reinterpret_cast<HFONT>(AddObject(object));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  GdiObject object;
  object.kind = GdiKind::kPen;
  object.style = style;
  // A negative width is stored as 0, and LineTo draws width 0 as one pixel.
  object.width = std::max(width, 0);
  object.colour = colour;
  return reinterpret_cast<HPEN>(AddObject(object));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  GdiObject object;
  object.kind = GdiKind::kBrush;
  object.style = BS_SOLID;
  object.colour = colour;
  return reinterpret_cast<HBRUSH>(AddObject(object));
}

BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* object = FindObject(handle);
  if (object == nullptr) {
    return FALSE;
  }
  // Deleting a stock object reports success but leaves it in place, because the cached handles
  // must stay valid.
  if (object->stock) {
    return TRUE;
  }
  // An object selected in any context is refused, so callers must select the previous one back, or
  // free the context, before deleting.
  for (auto& [key, dc] : Gdi().contexts) {
    if (dc.font == handle || dc.pen == handle || dc.brush == handle) {
      return FALSE;
    }
  }
  Gdi().objects.erase(Key(handle));
  return TRUE;
}

int GetObjectA(HANDLE handle, int size, LPVOID buffer) {
  GdiObject* object = FindObject(handle);
  if (object == nullptr) {
    return 0;
  }
  const void* source = nullptr;
  int needed = 0;
  // The pen and brush records are built outside the switch because source still points at them
  // when the bytes are copied below.
  LOGPEN pen{};
  LOGBRUSH brush{};
  switch (object->kind) {
    case GdiKind::kFont:
      source = &object->font;
      needed = static_cast<int>(sizeof(LOGFONTA));
      break;
    case GdiKind::kPen:
      pen.lopnStyle = static_cast<UINT>(object->style);
      pen.lopnWidth = POINT{object->width, 0};
      pen.lopnColor = object->colour;
      source = &pen;
      needed = static_cast<int>(sizeof pen);
      break;
    case GdiKind::kBrush: {
      brush.lbStyle = static_cast<UINT>(object->style);
      bool paints = false;
      // For a system brush this gives the colour as it is now, not the filler in its record.
      brush.lbColor = BrushColour(reinterpret_cast<HBRUSH>(handle), &paints);
      source = &brush;
      needed = static_cast<int>(sizeof brush);
      break;
    }
  }
  // A null buffer asks only for the size needed.
  if (buffer == nullptr) {
    return needed;
  }
  // A buffer that is too small gets the leading bytes, and a negative size copies none.
  int copied = std::min(std::max(size, 0), needed);
  std::memcpy(buffer, source, static_cast<size_t>(copied));
  return copied;
}

HDC CreateWindowDc(HWND window, const RECT& clip) {
  DeviceContext dc;
  dc.window = window;
  dc.clip = clip;
  // A new context starts with real stock objects selected, so the first SelectObject of each kind
  // has a previous handle to return.
  dc.font = GetStockObject(SYSTEM_FONT);
  dc.pen = GetStockObject(BLACK_PEN);
  dc.brush = GetStockObject(WHITE_BRUSH);
  GdiState& gdi = Gdi();
  uintptr_t key = gdi.next++;
  gdi.contexts[key] = dc;
  return reinterpret_cast<HDC>(key);
}

bool FreeDc(HDC dc) { return Gdi().contexts.erase(Key(dc)) != 0; }

// Stock objects stay because the stock and systemBrushes arrays still hold their handles. The
// counter is not set back, so a handle from before the reset cannot match a newer object.
void ResetGdiObjects() {
  GdiState& gdi = Gdi();
  gdi.contexts.clear();
  for (auto it = gdi.objects.begin(); it != gdi.objects.end();) {
    it = it->second.stock ? std::next(it) : gdi.objects.erase(it);
  }
}

// The object's kind picks the slot, so choosing a pen leaves font and brush alone. The previous
// handle is returned so that the caller can put it back later. An unknown context or object
// changes nothing.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
  DeviceContext* context = FindDc(dc);
  GdiObject* object = FindObject(handle);
  if (context == nullptr || object == nullptr) {
    return nullptr;
  }
  HGDIOBJ* slot = object->kind == GdiKind::kFont  ? &context->font
                  : object->kind == GdiKind::kPen ? &context->pen
                                                  : &context->brush;
  HGDIOBJ previous = *slot;
  *slot = handle;
  return previous;
}

BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr || metrics == nullptr) {
    return FALSE;
  }
  *metrics = TheWindowBackend().FontMetrics(FontOf(*context));
  return TRUE;
}

int SetTextCharacterExtra(HDC dc, int extra) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) {
    // Failure needs a value of its own, since 0 is an ordinary previous spacing.
    return static_cast<int>(0x80000000);
  }
  int previous = context->charExtra;
  context->charExtra = extra;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) {
    return CLR_INVALID;
  }
  COLORREF previous = context->textColour;
  context->textColour = colour;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) {
    return CLR_INVALID;
  }
  COLORREF previous = context->bkColour;
  context->bkColour = colour;
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  DeviceContext* context = FindDc(dc);
  // 0 can signal failure because neither TRANSPARENT nor OPAQUE is 0.
  if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
    return 0;
  }
  int previous = context->bkMode;
  context->bkMode = mode;
  return previous;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr || length < 0 || (text == nullptr && length > 0)) {
    return FALSE;
  }
  // Having nothing to draw is success; FALSE is kept for a bad context or bad arguments.
  if (length == 0 || !Drawable(*context)) {
    return TRUE;
  }
  TextRunDraw run{x, y, text, length, FontOf(*context), context->textColour, context->bkColour,
                  context->bkMode, context->charExtra, context->clip};
  TheWindowBackend().DrawTextRun(context->window, run);
  return TRUE;
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT*) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr || (text == nullptr && length > 0)) {
    return FALSE;
  }
  if (!Drawable(*context)) {
    return TRUE;
  }
  // Only the text gets the narrower clip of ETO_CLIPPED; the background fill below uses the
  // context's own clip.
  RECT clip = context->clip;
  if (rect != nullptr && (options & ETO_CLIPPED)) {
    clip = Intersection(clip, *rect);
  }
  // The fill comes before the text, which would otherwise be painted over. It also runs with
  // length 0, so a call can be used just to fill a rectangle.
  if (rect != nullptr && (options & ETO_OPAQUE)) {
    TheWindowBackend().FillRectangle(context->window, *rect, context->bkColour, context->clip);
  }
  if (length > 0 && !Empty(clip)) {
    TextRunDraw run{x, y, text, static_cast<int>(length), FontOf(*context), context->textColour,
                    context->bkColour, context->bkMode, context->charExtra, clip};
    TheWindowBackend().DrawTextRun(context->window, run);
  }
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) {
    return FALSE;
  }
  *size = TheWindowBackend().TextExtent(FontOf(*context), text, length);
  // The extra spacing is added once for each character, including the last: three characters with
  // an extra of 2 are 6 wider. A double-byte character counts once.
  size->cx += context->charExtra * CharacterCount(text, length);
  return TRUE;
}

// Returns 1 for a valid context and rectangle even when nothing is painted, as with a null brush
// or a rectangle outside the clip.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr || rect == nullptr) {
    return 0;
  }
  bool paints = false;
  COLORREF colour = BrushColour(brush, &paints);
  if (paints && Drawable(*context) && !Empty(Intersection(*rect, context->clip))) {
    TheWindowBackend().FillRectangle(context->window, *rect, colour, context->clip);
  }
  return 1;
}

// False means that the context cannot be drawn on or there are no pixels. A box wholly outside the
// clip is still true, though the backend is not called.
bool DrawPixelArtOnDc(HDC dc, const RECT& box, int columns, int rows, const COLORREF* pixels) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr || pixels == nullptr || !Drawable(*context)) {
    return false;
  }
  if (!Empty(Intersection(box, context->clip))) {
    TheWindowBackend().DrawPixelArt(context->window, PixelArtDraw{box, columns, rows, pixels, context->clip});
  }
  return true;
}

// Only moves the position from which the next LineTo starts; previous may be null.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) {
    return FALSE;
  }
  if (previous != nullptr) {
    *previous = context->position;
  }
  context->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) {
    return FALSE;
  }
  POINT from = context->position;
  // The position moves even when nothing is drawn, so with a null pen or a hidden part of the
  // picture the next line still starts at the right place.
  context->position = POINT{x, y};
  GdiObject* pen = FindObject(context->pen);
  if (pen != nullptr && pen->style != PS_NULL && Drawable(*context)) {
    TheWindowBackend().DrawLine(context->window, from, POINT{x, y}, pen->colour, std::max(pen->width, 1),
                                context->clip);
  }
  return TRUE;
}
