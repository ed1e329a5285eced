// Feeds arbitrary tools files to the tools loader: the menus and the accelerator
// table it builds stay well formed, and every text stays inside its buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32.h"
#include "resources/resource.h"
#include "tools/tool_config.h"

namespace {

struct Fixture {
  std::string iniPath;
  HWND window = nullptr;
  HACCEL resourceTable = nullptr;
};

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

Fixture& TheFixture() {
  static Fixture fixture = [] {
    Fixture f;
    char pattern[] = "/tmp/ruvo-fuzz-tools-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr) std::abort();
    setenv("HOME", folder, 1);
    setenv("XDG_CONFIG_HOME", (std::string(folder) + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder, 1);
    // The tools file is the program's path with ".ini" appended.
    std::string program = std::string(folder) + "/ruvo";
    SetModuleFileNameOverride(program.c_str());
    f.iniPath = program + ".ini";
    WNDCLASSEXA frame{};
    frame.cbSize = sizeof frame;
    frame.lpfnWndProc = FrameProc;
    frame.lpszClassName = "fuzz frame";
    RegisterClassExA(&frame);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    f.window = CreateWindowExA(0, "fuzz frame", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                               nullptr, instance, nullptr);
    f.resourceTable = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCEL));
    return f;
  }();
  return fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixture& f = TheFixture();
  FILE* out = std::fopen(f.iniPath.c_str(), "wb");
  if (out == nullptr) std::abort();
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MENU));
  HMENU old = GetMenu(f.window);
  SetMenu(f.window, menu);
  if (old != nullptr) DestroyMenu(old);

  HACCEL table = LoadTools(f.window, f.resourceTable);
  int count = CopyAcceleratorTableA(table, nullptr, 0);
  int base = CopyAcceleratorTableA(f.resourceTable, nullptr, 0);
  if (count < base || count > base + TOOL_COUNT) std::abort();
  char text[300];
  for (int pop = 0; pop < GetMenuItemCount(menu); pop++) {
    HMENU sub = GetSubMenu(menu, pop);
    for (int i = 0; sub != nullptr && i < GetMenuItemCount(sub); i++) {
      GetMenuStringA(sub, i, text, sizeof text, MF_BYPOSITION);
    }
  }
  for (WPARAM command = IDM_TOOL_FIRST; command <= IDM_TOOL_LAST; command++) {
    ToolDescription(command);
  }
  FreeTools(table);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  return 0;
}
