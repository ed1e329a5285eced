// Drops of files: CP932 names held under a handle until DragFinish.
#include "platform/core/drop_files.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/fs_names.h"
#include "platform/win32_shell.h"
#include "platform/win32_window.h"

namespace {

// Keeps dropped file names in a table and gives out numeric handles for them in place of pointers.
// CreateFileDrop converts the names and stores the drop, PostFileDrop sends its handle to a
// window, and the DragQuery calls read it until DragFinish erases it. One mutex guards the drops
// and the set of accepting windows, and the functions that touch the table take it themselves.
struct Drop {
  std::vector<std::string> names;  // CP932
  UINT unrepresentable = 0;
  POINT point{0, 0};
  bool inClient = true;
};

struct DropTable {
  std::mutex mutex;
  std::map<uintptr_t, std::unique_ptr<Drop>> drops;
  // Handles count up in steps of 4 from here (0x30000, then 0x30004) and are not given out again
  // after DragFinish, so a stale handle finds nothing.
  uintptr_t next = 0x30000;
  std::set<HWND> acceptingWindows;
};

DropTable& Table() {
  static DropTable table;
  return table;
}

// The caller must hold the table's mutex and keep it while using the result, since DragFinish on
// another thread could free the drop.
Drop* Find(DropTable& table, HDROP handle) {
  auto it = table.drops.find(reinterpret_cast<uintptr_t>(handle));
  return it == table.drops.end() ? nullptr : it->second.get();
}

}  // namespace

HDROP CreateFileDrop(const std::vector<std::string>& nativeNames, POINT point, bool inClient) {
  auto drop = std::make_unique<Drop>();
  drop->point = point;
  drop->inClient = inClient;
  // Conversion runs before the lock is taken, so a long list of names does not hold up other users
  // of the table.
  for (const std::string& native : nativeNames) {
    std::string cp932;
    if (NativePathToCp932(native.c_str(), &cp932)) {
      drop->names.push_back(std::move(cp932));
    } else {
      ++drop->unrepresentable;
    }
  }
  DropTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  uintptr_t value = table.next;
  table.next += 4;
  table.drops[value] = std::move(drop);
  return reinterpret_cast<HDROP>(value);
}

BOOL PostFileDrop(HWND window, const std::vector<std::string>& nativeNames, POINT point) {
  HDROP drop = CreateFileDrop(nativeNames, point);
  // Once posted, the drop belongs to the receiver, which must call DragFinish.
  if (PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) return TRUE;
  DragFinish(drop);
  return FALSE;
}

// The inner block releases the mutex before the window calls, so no lock is held while other code
// runs.
bool WindowAcceptsFiles(HWND window) {
  {
    DropTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    if (table.acceptingWindows.count(window)) return true;
  }
  return IsWindow(window) && (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

// Index 0xFFFFFFFF asks for the number of names, and a null buffer asks for one name's length
// without its NUL. An unknown handle or an index past the end gives 0.
UINT DragQueryFileA(HDROP handle, UINT index, LPSTR buffer, UINT size) {
  DropTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  Drop* drop = Find(table, handle);
  if (!drop) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(drop->names.size());
  if (index >= drop->names.size()) return 0;
  const std::string& name = drop->names[index];
  if (!buffer) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  // A name that does not fit is cut; callers ask for the length first to tell.
  size_t copied = name.size() < size ? name.size() : size - 1;
  // One byte is kept for the NUL: a 10-byte name in an 8-byte buffer copies 7 bytes and returns 7.
  // Size 0 has returned earlier, so size - 1 cannot wrap round.
  std::memcpy(buffer, name.data(), copied);
  buffer[copied] = '\0';
  return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP handle, POINT* point) {
  DropTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  Drop* drop = Find(table, handle);
  if (!drop || !point) return FALSE;
  *point = drop->point;
  // The result says whether the point is in the client area, so FALSE can come with a filled-in
  // point.
  return drop->inClient;
}

void DragFinish(HDROP handle) {
  DropTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  // Erasing an unknown or already finished handle does nothing.
  table.drops.erase(reinterpret_cast<uintptr_t>(handle));
}

void DragAcceptFiles(HWND window, BOOL accept) {
  DropTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  if (accept) {
    table.acceptingWindows.insert(window);
  } else {
    table.acceptingWindows.erase(window);
  }
}

UINT DragQueryUnrepresentableCount(HDROP handle) {
  DropTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  Drop* drop = Find(table, handle);
  return drop ? drop->unrepresentable : 0;
}
