// The headless system clipboard: an in-memory content that tests read and set, and a
// switch that makes it impossible to open, as when another program holds it.
#include "platform/headless/sys_backend.h"

#include "platform/core/drop_files.h"

namespace {

struct HeadlessSys final : SysBackend {
  SystemClipboardData clipboard;
  bool openFails = false;
  bool sharesRecent = false;  // tests keep away from the user's own list

  bool CanOpenClipboard() override { return !openFails; }
  SystemClipboardData ReadClipboard() override { return clipboard; }
  void WriteClipboard(const SystemClipboardData& data) override { clipboard = data; }
  bool SharesRecentFiles() override { return sharesRecent; }
};

HeadlessSys& Backend() {
  static HeadlessSys backend;
  return backend;
}

}  // namespace

SysBackend& TheSysBackend() { return Backend(); }

SystemClipboardData& HeadlessSystemClipboard() { return Backend().clipboard; }

void SetHeadlessClipboardOpenFails(bool fails) { Backend().openFails = fails; }

void SetHeadlessSharesRecentFiles(bool shares) { Backend().sharesRecent = shares; }

BOOL HeadlessDropFiles(HWND window, const std::vector<std::string>& nativeNames, POINT point) {
  return PostFileDrop(window, nativeNames, point);
}
