// Accelerator tables and their translation into commands.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/resource_load.h"
#include "platform/core/resource_tables.h"
#include "platform/win32_menu.h"
#include "platform/win32_window.h"

namespace {

// Adding a table leaves the other vectors where they are, so a pointer from FindTable holds until
// that table itself is destroyed.
std::unordered_map<uintptr_t, std::vector<ACCEL>>& Tables() {
  static std::unordered_map<uintptr_t, std::vector<ACCEL>> tables;
  return tables;
}

// Counts up and is not reset, so the handle of a destroyed table does not come to mean a newer
// one.
uintptr_t nextTableHandle = 0xACC00;

HACCEL NewTable(std::vector<ACCEL> entries) {
  uintptr_t handle = nextTableHandle++;
  Tables()[handle] = std::move(entries);
  return reinterpret_cast<HACCEL>(handle);
}

const std::vector<ACCEL>* FindTable(HACCEL table) {
  auto found = Tables().find(reinterpret_cast<uintptr_t>(table));
  return found == Tables().end() ? nullptr : &found->second;
}

// The high bit says the key is down; the low bit, its toggle state, is masked off.
bool IsHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

constexpr BYTE kModifiers = FSHIFT | FCONTROL | FALT;

}  // namespace

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  int id = 0;
  if (!IsProgramInstance(instance) || !ResourceNumber(name, &id)) {
    return nullptr;
  }
  const ResAccelTable* resource = FindAccelResource(id);
  if (resource == nullptr) {
    return nullptr;
  }
  std::vector<ACCEL> entries;
  for (int i = 0; i < resource->count; ++i) {
    const ResAccel& entry = resource->entries[i];
    entries.push_back(ACCEL{entry.fVirt, entry.key, entry.cmd});
  }
  return NewTable(std::move(entries));
}

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
  if (entries == nullptr || count <= 0) {
    return nullptr;
  }
  return NewTable(std::vector<ACCEL>(entries, entries + count));
}

// With a null buffer the answer is the table's size, for a caller that allocates first. Otherwise
// count is held between 0 and that size: with 3 entries, a count of 10 copies 3 and a negative one
// copies none.
int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
  const std::vector<ACCEL>* found = FindTable(table);
  if (found == nullptr) {
    return 0;
  }
  if (entries == nullptr) {
    return static_cast<int>(found->size());
  }
  int copied = std::clamp(count, 0, static_cast<int>(found->size()));
  std::copy(found->begin(), found->begin() + copied, entries);
  return copied;
}

BOOL DestroyAcceleratorTable(HACCEL table) { return Tables().erase(reinterpret_cast<uintptr_t>(table)) ? TRUE : FALSE; }

int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG message) {
  const std::vector<ACCEL>* entries = FindTable(table);
  if (entries == nullptr || message == nullptr || !IsWindow(window)) {
    return 0;
  }
  bool keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
  bool character = message->message == WM_CHAR || message->message == WM_SYSCHAR;
  if (!keyDown && !character) {
    return 0;
  }
  // Alt shows in the message itself for system keys (context code, bit 29).
  bool alt = IsHeld(VK_MENU) || (message->lParam & (1 << 29)) != 0;
  BYTE held = (IsHeld(VK_SHIFT) ? FSHIFT : 0) | (IsHeld(VK_CONTROL) ? FCONTROL : 0) | (alt ? FALT : 0);
  for (const ACCEL& entry : *entries) {
    bool matches;
    if (entry.fVirt & FVIRTKEY) {
      // The modifiers must match exactly: an entry for Ctrl+S does not fire while Shift is held
      // too, so Ctrl+Shift+S can be a separate command.
      matches = keyDown && entry.key == message->wParam && (entry.fVirt & kModifiers) == held;
    } else {
      // A character entry: the character typed, with Alt as the entry says.
      matches = character && entry.key == (message->wParam & 0xFF) && ((entry.fVirt & FALT) != 0) == alt;
    }
    if (matches) {
      // The high word 1 marks the command as coming from an accelerator. The handler runs inside
      // this call and may destroy the table, so the entries must not be touched after it.
      SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
      return 1;
    }
  }
  return 0;
}
