// The clipboard: formats and their blocks while it is open. Opening asks the backend
// whether the system clipboard can be had; the system's content is fetched when first
// looked at, and a changed content is published when the clipboard is closed.
#include <cstring>
#include <map>
#include <string>

#include "platform/core/backend_sys.h"
#include "platform/core/cp932_convert.h"
#include "platform/core/global_memory.h"
#include "platform/win32_clipboard.h"

namespace {

// The formats and the three flags belong to one opening of the clipboard and are reset by
// CloseClipboard. The format ids and names stay for the whole run, so a registered id keeps its
// meaning between openings.
struct ClipboardState {
  bool open = false;
  bool loaded = false;
  bool changed = false;
  // These blocks belong to the clipboard: Put frees one it replaces and Clear frees them all.
  std::map<UINT, HGLOBAL> formats;
  std::map<std::string, UINT> formatIds;  // by folded name
  std::map<UINT, std::string> formatNames;
  // Registered formats start at 0xC000 in Windows, clear of the standard ones such as CF_TEXT.
  UINT nextFormat = 0xC000;
};

ClipboardState& State() {
  static ClipboardState state;
  return state;
}

// Names that differ just in ASCII case share one id, and the spelling seen first is the one
// published later. If "Abc" got 0xC000, "ABC" gives 0xC000 too.
UINT FormatId(ClipboardState& state, const std::string& name) {
  std::string folded = Cp932FoldAsciiCase(name);
  auto it = state.formatIds.find(folded);
  if (it != state.formatIds.end()) return it->second;
  UINT id = state.nextFormat++;
  state.formatIds[folded] = id;
  state.formatNames[id] = name;
  return id;
}

// Returns null when no memory can be had; Load then leaves that format out.
HGLOBAL BlockWith(const std::string& bytes, bool addNul) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + (addNul ? 1 : 0));
  if (!block) return nullptr;
  if (void* data = GlobalLock(block)) {
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  SetGlobalBlockOwnedByClipboard(block, true);
  return block;
}

// Copies the block out. For a 16-byte block that starts with "abc" and a NUL, stopAtNul gives 3
// bytes, and without it all 16 come back. A block that cannot be locked gives an empty string.
std::string BytesOf(HGLOBAL block, bool stopAtNul) {
  std::string bytes;
  SIZE_T size = GlobalSize(block);
  if (const char* data = static_cast<const char*>(GlobalLock(block))) {
    size_t length = size;
    if (stopAtNul) {
      const void* nul = std::memchr(data, 0, size);
      if (nul) length = static_cast<const char*>(nul) - data;
    }
    bytes.assign(data, length);
    GlobalUnlock(block);
  }
  return bytes;
}

void Put(ClipboardState& state, UINT format, HGLOBAL block) {
  auto it = state.formats.find(format);
  // Setting the same block again must not free it, since it stays in use.
  if (it != state.formats.end() && it->second != block) FreeGlobalBlock(it->second);
  state.formats[format] = block;
}

void Clear(ClipboardState& state) {
  for (auto& [format, block] : state.formats) FreeGlobalBlock(block);
  state.formats.clear();
}

// The text the editor should see: its own exact bytes when they are there.
bool TextOf(const SystemClipboardData& data, std::string* text) {
  for (const auto& [name, bytes] : data.namedFormats) {
    if (Cp932FoldAsciiCase(name) == Cp932FoldAsciiCase(RUVO_CP932_CLIPBOARD_FORMAT)) {
      *text = bytes;
      return true;
    }
  }
  if (!data.hasText) return false;
  *text = data.text;
  return true;
}

void Load(ClipboardState& state) {
  if (state.loaded) return;
  // Marks the content as fetched, so the system clipboard is read at most once per opening and a
  // later call cannot overwrite blocks the program has set since.
  state.loaded = true;
  SystemClipboardData data = TheSysBackend().ReadClipboard();
  std::string text;
  if (TextOf(data, &text)) {
    // The text ends at its first NUL, as every reader of CF_TEXT takes it.
    size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    if (HGLOBAL block = BlockWith(text, true)) Put(state, CF_TEXT, block);
  }
  for (const auto& [name, bytes] : data.namedFormats) {
    // FormatId gives an id even to a name the program has not registered, so such a format
    // survives when changed content is published.
    if (HGLOBAL block = BlockWith(bytes, false)) Put(state, FormatId(state, name), block);
  }
}

void Publish(ClipboardState& state) {
  SystemClipboardData data;
  UINT exactFormat = FormatId(state, RUVO_CP932_CLIPBOARD_FORMAT);
  for (const auto& [format, block] : state.formats) {
    if (format == CF_TEXT) {
      data.hasText = true;
      data.text = BytesOf(block, true);
    } else if (format != exactFormat && state.formatNames.count(format)) {
      data.namedFormats.emplace_back(state.formatNames[format], BytesOf(block, false));
    }
  }
  if (data.hasText) data.namedFormats.emplace_back(RUVO_CP932_CLIPBOARD_FORMAT, data.text);
  TheSysBackend().WriteClipboard(data);
}

}  // namespace

BOOL OpenClipboard(HWND) {
  ClipboardState& state = State();
  if (state.open || !TheSysBackend().CanOpenClipboard()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  state.open = true;
  state.loaded = false;
  state.changed = false;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& state = State();
  if (!state.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  // Must come before Clear, which frees the blocks Publish reads.
  if (state.changed) Publish(state);
  Clear(state);
  state.open = false;
  state.loaded = false;
  state.changed = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& state = State();
  if (!state.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  Clear(state);
  // Counts as loaded, so that Load does not bring the old content back. With changed set, closing
  // now publishes an empty clipboard even if nothing is added.
  state.loaded = true;
  state.changed = true;
  return TRUE;
}

// On success the clipboard takes over the block and the caller must not free it; on failure it
// remains the caller's.
HANDLE SetClipboardData(UINT format, HANDLE block) {
  ClipboardState& state = State();
  if (!state.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (!block || !IsGlobalBlock(block) || format == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Load(state);  // formats not replaced here stay as they were
  Put(state, format, block);
  SetGlobalBlockOwnedByClipboard(block, true);
  state.changed = true;
  return block;
}

// The block stays the clipboard's. It is good until the format is replaced or the clipboard is
// emptied or closed, so a caller copies what it wants to keep.
HANDLE GetClipboardData(UINT format) {
  ClipboardState& state = State();
  if (!state.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  Load(state);
  auto it = state.formats.find(format);
  return it == state.formats.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  ClipboardState& state = State();
  if (state.open) {
    Load(state);
    return state.formats.count(format) > 0;
  }
  // While closed, the system clipboard is read afresh for each question and nothing is kept, as
  // another program may change it in between.
  SystemClipboardData data = TheSysBackend().ReadClipboard();
  if (format == CF_TEXT) {
    std::string text;
    return TextOf(data, &text);
  }
  auto name = state.formatNames.find(format);
  if (name == state.formatNames.end()) return FALSE;
  for (const auto& [each, bytes] : data.namedFormats) {
    if (Cp932FoldAsciiCase(each) == Cp932FoldAsciiCase(name->second)) return TRUE;
  }
  return FALSE;
}

UINT RegisterClipboardFormatA(LPCSTR formatName) {
  if (!formatName || !*formatName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return FormatId(State(), formatName);
}
