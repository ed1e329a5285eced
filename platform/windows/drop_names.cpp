/*
 * Gives a drop's file names in CP932 and counts those that have no such form. Each query converts
 * the whole drop again, and indexes count only the names kept: if the second of three is lost,
 * index 1 is the third file.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/windows/system_extras.h"
#include "platform/windows/wide_text.h"

namespace {

// The drop's names that have a CP932 form, in order.
std::vector<std::string> Cp932Names(HDROP drop, UINT* unrepresentable) {
  std::vector<std::string> names;
  UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  UINT lost = 0;
  for (UINT index = 0; index < count; ++index) {
    // This length leaves out the terminating NUL, so the buffer has one unit more, cut off again
    // after the call.
    UINT length = DragQueryFileW(drop, index, nullptr, 0);
    std::wstring wide(length + 1, L'\0');
    DragQueryFileW(drop, index, wide.data(), length + 1);
    wide.resize(length);
    std::string name;
    if (WideToCp932(wide, &name)) {
      names.push_back(name);
    } else {
      ++lost;
    }
  }
  if (unrepresentable != nullptr) *unrepresentable = lost;
  return names;
}

}  // namespace

UINT Cp932DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  std::vector<std::string> names = Cp932Names(drop, nullptr);
  if (index == 0xFFFFFFFF) return static_cast<UINT>(names.size());
  if (index >= names.size()) return 0;
  const std::string& name = names[index];
  if (buffer == nullptr) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  // One byte stays free for the NUL: size 4 takes 3 bytes of a longer name.
  UINT copied = static_cast<UINT>(std::min<size_t>(name.size(), size - 1));
  name.copy(buffer, copied);
  buffer[copied] = '\0';
  return copied;
}

UINT DragQueryUnrepresentableCount(HDROP drop) {
  UINT lost = 0;
  Cp932Names(drop, &lost);
  return lost;
}
