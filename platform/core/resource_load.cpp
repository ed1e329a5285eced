// Loading strings, icons and resource lookups from the compiled tables.
#include "platform/core/resource_load.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/core/backend_ui.h"
#include "platform/core/control_text.h"
#include "platform/core/resource_tables.h"
#include "platform/win32_menu.h"
#include "platform/win32_window.h"

namespace {

// The standard tool bar images come from the common controls, not from us.
const HINSTANCE kCommonControlsInstance = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(-1));

// Owns every icon handed out, keyed by the number its HICON carries. A pointer from IconFromHandle
// stays good until DestroyIcon erases that entry; loading further icons doesn't move it.
std::unordered_map<uintptr_t, std::unique_ptr<IconImage>>& Icons() {
  static std::unordered_map<uintptr_t, std::unique_ptr<IconImage>> icons;
  return icons;
}

// Handles are counted numbers, not addresses. Each load takes a new one, so loading the same id
// twice gives two handles that are destroyed separately.
uintptr_t nextIconHandle = 0x1C000;

}  // namespace

bool IsProgramInstance(HINSTANCE instance) { return instance != kCommonControlsInstance; }

bool ResourceNumber(LPCSTR name, int* number) {
  if (name == nullptr) {
    return false;
  }
  // Must come before name[0] is read: a name made from a number is no address. Zero counts as no
  // number.
  if (IS_INTRESOURCE(name)) {
    *number = LOWORD(reinterpret_cast<ULONG_PTR>(name));
    return *number != 0;
  }
  // The digit test keeps out what strtol would accept by itself, such as "#-5" or "# 5".
  if (name[0] != '#' || name[1] < '0' || name[1] > '9') {
    return false;
  }
  char* end = nullptr;
  long value = std::strtol(name + 1, &end, 10);
  // "#12" gives 12; "#12x" stops at the x, and "#0" and "#70000" lie outside 1..65535, so all
  // three are refused.
  if (*end != '\0' || value <= 0 || value > 0xFFFF) {
    return false;
  }
  *number = static_cast<int>(value);
  return true;
}

HICON LoadIconResource(LPCSTR name, int width, int height) {
  int id = 0;
  if (!ResourceNumber(name, &id)) {
    return nullptr;
  }
  const ResIcon* resource = FindIconResource(id);
  if (resource == nullptr) {
    return nullptr;
  }
  uintptr_t handle = nextIconHandle++;
  Icons()[handle] = std::make_unique<IconImage>(IconImage{id, resource->data, resource->size, width, height});
  return reinterpret_cast<HICON>(handle);
}

const IconImage* IconFromHandle(HICON icon) {
  auto found = Icons().find(reinterpret_cast<uintptr_t>(icon));
  return found == Icons().end() ? nullptr : found->second.get();
}

BOOL DestroyIcon(HICON icon) { return Icons().erase(reinterpret_cast<uintptr_t>(icon)) ? TRUE : FALSE; }

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
  if (buffer == nullptr || bufferMax <= 0) {
    return 0;
  }
  // The common controls' instance has no strings here, so it ends like an unknown id: an empty
  // text and 0.
  const ResString* resource = IsProgramInstance(instance) ? FindStringResource(id) : nullptr;
  if (resource == nullptr || resource->text == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  // Only the text and its NUL are written: the rest of the buffer stays as it was.
  return static_cast<int>(CopyCp932Text(resource->text, buffer, static_cast<size_t>(bufferMax)));
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT /*flags*/) {
  if (type != IMAGE_ICON || !IsProgramInstance(instance)) {
    return nullptr;
  }
  return LoadIconResource(name, cx, cy);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  int id = 0;
  int kind = 0;
  if (!IsProgramInstance(module) || !ResourceNumber(name, &id) || !ResourceNumber(type, &kind)) {
    return nullptr;
  }
  const void* found = nullptr;
  switch (kind) {
    case 3:
    // Both kinds are answered from the one icon table.
    case 14:
      found = FindIconResource(id);
      break;
    case 4:
      found = FindMenuResource(id);
      break;
    case 5:
      found = FindDialogResource(id);
      break;
    case 9:
      found = FindAccelResource(id);
      break;
    case 6:
      // A string block holds the strings (id - 1) * 16 .. id * 16 - 1.
      for (UINT s = static_cast<UINT>(id - 1) * 16; s < static_cast<UINT>(id) * 16 && found == nullptr; ++s) {
        // Block 2 tries ids 16 to 31 and stops at the first one present; a block without strings
        // is not found.
        found = FindStringResource(s);
      }
      break;
    default:
      break;
  }
  // The handle is the address of the table entry itself, so what it points to depends on kind;
  // null passes through as not found.
  return reinterpret_cast<HRSRC>(const_cast<void*>(found));
}
