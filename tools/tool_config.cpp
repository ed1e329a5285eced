// The tools file: the "Initialize" section names how many "CommandN" sections
// to read; each puts one item into a pop-up of the menu bar and may bring a
// shortcut, which is added after the program's own accelerators.
#include "tools/tool_config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/message_channel.h"
#include "resources/resource.h"
#include "tools/tool_text.h"

// Slot n - 1 belongs to section CommandN. A section that LoadTools skips leaves its slot zeroed,
// so its null texts mean no program and no description.
ToolEntry toolTable[TOOL_COUNT];
int32_t mergedAccel = 0;

namespace {

constexpr DWORD kPathBuffer = 260;
constexpr DWORD kMenuNameBuffer = 64;
constexpr DWORD kShortTextBuffer = 32;
constexpr DWORD kLongTextBuffer = 512;
// Label, a tab and the shortcut's text, each as long as its buffer allows.
constexpr size_t kItemTextBuffer = (kShortTextBuffer - 1) * 2 + 2;

// The index of a name is also the position of its pop-up in the menu bar, because LoadTools passes
// it to GetSubMenu. The order here must therefore follow the menu bar, and the count must match
// the loop in MenuPosition.
const char* const kMenuNames[] = {"FILE", "EDIT", "VIEW", "SEARCH", "TOOLS", "HELP"};

enum class ReadResult { kValue, kEmpty, kTooLong, kNoMemory };

// Leaves *value null unless the result is kValue; then the caller owns the copy and releases it
// with free. A missing key and an empty value both give kEmpty.
ReadResult ReadExpanded(const char* iniPath, const char* section, const char* key, char** value) {
  *value = nullptr;
  // One byte more than a value may have, so a longer one shows itself.
  char raw[kLongTextBuffer + 1];
  // A cut value returns the buffer size less one, here 512. So 511 bytes still pass, while 512 or
  // more all return 512 and are turned away below.
  DWORD length = GetPrivateProfileStringA(section, key, "", raw, sizeof raw, iniPath);
  if (length == 0) return ReadResult::kEmpty;
  if (length >= kLongTextBuffer) return ReadResult::kTooLong;
  char expanded[kLongTextBuffer];
  DWORD needed = ExpandEnvironmentStringsA(raw, expanded, sizeof expanded);
  // The count includes the terminating null, so 512 just fits and anything above means that the
  // expanded text was not stored whole.
  if (needed == 0 || needed > sizeof expanded) return ReadResult::kTooLong;
  if (expanded[0] == '\0') return ReadResult::kEmpty;
  *value = strdup(expanded);
  return *value != nullptr ? ReadResult::kValue : ReadResult::kNoMemory;
}

// Upper-cases name in place, so a caller that wants the spelling from the file must copy it first.
// "Tools" becomes "TOOLS" and gives 4.
int MenuPosition(char* name) {
  CharUpperA(name);
  for (int i = 0; i < 6; ++i) {
    if (std::strcmp(name, kMenuNames[i]) == 0) return i;
  }
  return -1;
}

// Only the key and its modifiers count. FNOINVERT, which ParseAccelerator sets, is masked out;
// otherwise the same keys with and without that flag would not be seen as a clash.
bool SameKey(const ACCEL& a, const ACCEL& b) {
  const BYTE kKeyFlags = FVIRTKEY | FSHIFT | FCONTROL | FALT;
  return (a.fVirt & kKeyFlags) == (b.fVirt & kKeyFlags) && a.key == b.key;
}

// What went wrong while reading the file, for one message at the end.
class Problems {
 public:
  void Add(int section, const std::string& what) {
    char head[32];
    std::snprintf(head, sizeof head, "[Command%d] ", section);
    lines_ += head + what + "\n";
  }
  void Show(HWND owner, const char* iniPath) const {
    if (lines_.empty()) return;
    std::string text = ToolMessage(IDS_TOOLS_FILE_PROBLEMS) + "\n" + iniPath + "\n\n" + lines_;
    MessageBoxA(owner, text.c_str(), "ruvo", MB_OK | MB_ICONWARNING);
  }

 private:
  std::string lines_;
};

std::string KeyValue(const char* key, const char* value) { return std::string(key) + "=" + value + ": "; }

// Only a value that is too long is reported. The field is then null, as for a missing key, and the
// menu item stays.
void ReadToolField(const char* iniPath, const char* section, int number, const char* key, char** field,
                   Problems* problems) {
  if (ReadExpanded(iniPath, section, key, field) == ReadResult::kTooLong) {
    problems->Add(number, std::string(key) + ": " + ToolMessage(IDS_TOOL_VALUE_TOO_LONG));
  }
}

// The shortcut is taken unless the program or an earlier tool already uses the
// same keys: the menu would promise a key that does something else.
bool TakeShortcut(const ACCEL& shortcut, const ACCEL* base, int baseCount, const ACCEL* collected, int count) {
  for (int i = 0; i < baseCount; ++i) {
    if (SameKey(base[i], shortcut)) return false;
  }
  for (int i = 0; i < count; ++i) {
    if (SameKey(collected[i], shortcut)) return false;
  }
  return true;
}

// With no shortcuts to add, or when memory or the new table fails, the resource table comes back
// unchanged and mergedAccel stays as it was. That flag tells FreeTools whether the table is its to
// destroy.
HACCEL MergeShortcuts(HACCEL resourceTable, const ACCEL* collected, int count) {
  if (count == 0) return resourceTable;
  // Without a destination the call copies nothing and returns the number of entries.
  int baseCount = resourceTable != nullptr ? CopyAcceleratorTableA(resourceTable, nullptr, 0) : 0;
  auto* entries = static_cast<ACCEL*>(std::malloc(sizeof(ACCEL) * static_cast<size_t>(baseCount + count)));
  if (entries == nullptr) return resourceTable;
  if (baseCount > 0) CopyAcceleratorTableA(resourceTable, entries, baseCount);
  std::memcpy(entries + baseCount, collected, sizeof(ACCEL) * static_cast<size_t>(count));
  HACCEL merged = CreateAcceleratorTableA(entries, baseCount + count);
  std::free(entries);
  if (merged == nullptr) return resourceTable;
  mergedAccel = 1;
  return merged;
}

// Resetting each entry clears its freed pointers, so this can run at the start of LoadTools, on a
// table never filled, and again in FreeTools.
void FreeEntries() {
  for (ToolEntry& entry : toolTable) {
    std::free(entry.exeName);
    std::free(entry.curDir);
    std::free(entry.description);
    entry = ToolEntry{};
  }
}

}  // namespace

int ToolsFilePath(char* buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  // Emptied first, so that the early failure returns below leave an empty string and not old
  // contents.
  buffer[0] = '\0';
  char module[kPathBuffer];
  DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
  // A cut module path would name some other file.
  if (length == 0 || length >= sizeof module) return 0;
  // The program's own name with its extension (if any) replaced: ruvo.exe -> ruvo.ini.
  char* name = module;
  // CharNextA steps over double-byte characters whole. A trail byte can be 0x5C, which a plain
  // byte loop would take for a backslash and so split the name in the wrong place.
  for (char* at = module; *at != '\0'; at = CharNextA(at)) {
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  // Searching from name keeps a dot in a folder's name out of it, and a name that begins with its
  // only dot is kept whole. A byte search is enough, as 0x2E is no CP932 trail byte.
  char* dot = std::strrchr(name, '.');
  if (dot != nullptr && dot != name) *dot = '\0';
  char beside[kPathBuffer];
  if (std::snprintf(beside, sizeof beside, "%s.ini", module) >= static_cast<int>(sizeof beside)) return 0;
  DWORD attributes = GetFileAttributesA(beside);
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (std::strlen(beside) >= size) return 0;
    std::strcpy(buffer, beside);
    return 1;
  }
  // Installed where its users cannot write: the file of the user's own configuration.
  char base[kPathBuffer];
#ifdef _WIN32
  DWORD got = GetEnvironmentVariableA("APPDATA", base, sizeof base);
  if (got == 0 || got >= sizeof base) return 0;
  const char* suffix = "\\ruvo\\ruvo.ini";
#else
  DWORD got = GetEnvironmentVariableA("XDG_CONFIG_HOME", base, sizeof base);
  const char* suffix = "/ruvo/ruvo.ini";
  // A relative XDG_CONFIG_HOME is passed over like an unset one, since it would depend on the
  // current folder; HOME is used instead.
  if (got == 0 || got >= sizeof base || base[0] != '/') {
    got = GetEnvironmentVariableA("HOME", base, sizeof base);
    if (got == 0 || got >= sizeof base) return 0;
    suffix = "/.config/ruvo/ruvo.ini";
  }
#endif
  int written = std::snprintf(buffer, size, "%s%s", base, suffix);
  if (written < 0 || static_cast<DWORD>(written) >= size) {
    buffer[0] = '\0';
    return 0;
  }
  return 1;
}

// Modifiers must come before the key, because the first key token ends the parse. "Ctrl+Shift+k"
// sets FCONTROL and FSHIFT and the key 'K'. fVirt is overwritten even when the result is 0.
int ParseAccelerator(ACCEL* entry, const char* text) {
  if (entry == nullptr || text == nullptr) return 0;
  entry->fVirt = FVIRTKEY | FNOINVERT;
  char work[kShortTextBuffer];
  // strtok_r writes nulls into its text, so it works on a copy.
  std::snprintf(work, sizeof work, "%s", text);
  char* rest = nullptr;
  for (char* token = strtok_r(work, " +", &rest); token != nullptr; token = strtok_r(nullptr, " +", &rest)) {
    if (strcasecmp(token, "alt") == 0) {
      entry->fVirt |= FALT;
    } else if (strcasecmp(token, "ctrl") == 0) {
      entry->fVirt |= FCONTROL;
    } else if (strcasecmp(token, "shift") == 0) {
      entry->fVirt |= FSHIFT;
    } else {
      size_t length = std::strlen(token);
      char first = token[0];
      // The virtual-key codes of digits and capital letters equal their ASCII codes; small letters
      // are folded to capitals below.
      if (length == 1 && ((first >= '0' && first <= '9') || (first >= 'A' && first <= 'Z'))) {
        entry->key = static_cast<WORD>(first);
        return 1;
      }
      if (length == 1 && first >= 'a' && first <= 'z') {
        entry->key = static_cast<WORD>(first - 'a' + 'A');
        return 1;
      }
      if ((length == 2 || length == 3) && (first == 'F' || first == 'f')) {
        int n = std::atoi(token + 1);
        if (n >= 1 && n <= 12) {
          // F1 to F12 have consecutive codes from 0x70, so "F10" gives 0x6F + 10 = 0x79.
          entry->key = static_cast<WORD>(0x6F + n);
          return 1;
        }
      }
      return 0;
    }
  }
  // Reached when the text is empty or names modifiers only.
  return 0;
}

const char* ToolDescription(WPARAM command) {
  UINT id = LOWORD(command);
  if (id < IDM_TOOL_FIRST || id > IDM_TOOL_LAST) return nullptr;
  return toolTable[id - IDM_TOOL_FIRST].description;
}

HACCEL LoadTools(HWND mainWindow, HACCEL resourceTable) {
  FreeEntries();
  // Tools reach the editor back through its message channel; it runs as long as they may.
  std::string channelError;
  // The result is not checked: the tools are loaded even when the channel does not open. It comes
  // before the early returns, and FreeTools closes the channel in every case.
  OpenMessageChannel(mainWindow, &channelError);

  char iniPath[kPathBuffer];
  // Cleared so that an error code left by an earlier call is not taken for a path that cannot be
  // written in CP932.
  SetLastError(ERROR_SUCCESS);
  if (!ToolsFilePath(iniPath, sizeof iniPath)) {
    // The file may well be there, under a name the program cannot write: say so
    // rather than start without the tools unexplained.
    if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION) {
      MessageBoxA(mainWindow, ToolMessage(IDS_TOOLS_PATH_NOT_CP932).c_str(), "ruvo", MB_OK | MB_ICONWARNING);
    }
    return resourceTable;
  }
  if (IsProfileFileRefused(iniPath)) {
    std::string text = ToolMessage(IDS_TOOLS_FILE_REFUSED) + "\n" + iniPath;
    MessageBoxA(mainWindow, text.c_str(), "ruvo", MB_OK | MB_ICONWARNING);
    return resourceTable;
  }
  HMENU menuBar = GetMenu(mainWindow);
  UINT count = GetPrivateProfileIntA("Initialize", "NumOfCommand", 0, iniPath);
  // Both toolTable and collected hold TOOL_COUNT entries, so a larger number in the file must not
  // get past this line.
  if (count > TOOL_COUNT) count = TOOL_COUNT;

  int baseCount = resourceTable != nullptr ? CopyAcceleratorTableA(resourceTable, nullptr, 0) : 0;
  // The extra element keeps the request above zero bytes, so null can only mean that memory ran
  // out. The count is then set to 0 to keep TakeShortcut from walking a null array.
  ACCEL* base = static_cast<ACCEL*>(std::calloc(static_cast<size_t>(baseCount) + 1, sizeof(ACCEL)));
  if (base != nullptr && baseCount > 0) CopyAcceleratorTableA(resourceTable, base, baseCount);
  if (base == nullptr) baseCount = 0;

  ACCEL collected[TOOL_COUNT];
  int collectedCount = 0;
  Problems problems;
  bool menusChanged = false;
  for (int n = 1; n <= static_cast<int>(count); ++n) {
    // The command follows the section's number, not the count of items inserted: Command3 gets
    // IDM_TOOL_FIRST + 2 and slot 2 even if Command2 was skipped.
    UINT cmd = IDM_TOOL_FIRST + static_cast<UINT>(n) - 1;
    char section[24];
    std::snprintf(section, sizeof section, "Command%d", n);

    char menuName[kMenuNameBuffer];
    GetPrivateProfileStringA(section, "InsMenu", "", menuName, sizeof menuName, iniPath);
    DropCutLeadByte(menuName);
    std::string givenMenu = menuName;
    int menuPosition = MenuPosition(menuName);
    if (menuPosition < 0) {
      // An empty name is a section that is missing or not meant to show.
      if (!givenMenu.empty()) {
        problems.Add(n, KeyValue("InsMenu", givenMenu.c_str()) + ToolMessage(IDS_TOOL_NO_MENU));
      }
      continue;
    }
    HMENU popup = GetSubMenu(menuBar, menuPosition);
    if (popup == nullptr) continue;
    int pos = static_cast<int>(GetPrivateProfileIntA(section, "InsPos", 0, iniPath));
    // -1 appends; any other position must be that of an existing item. A pop-up with 5 items takes
    // 0 to 4, and items inserted by earlier sections are counted.
    if (pos < -1 || (pos != -1 && pos >= GetMenuItemCount(popup))) {
      problems.Add(n, KeyValue("InsPos", std::to_string(pos).c_str()) +
                          ToolMessage(IDS_TOOL_POSITION_OUT));
      continue;
    }
    UINT separator = GetPrivateProfileIntA(section, "Separator", 0, iniPath);
    // Bit 2 asks for a separator below the item. It goes in first at pos, and the item inserted at
    // the same pos then pushes it down to pos + 1. An appended item has nothing below it to set
    // apart.
    if ((separator & 2) && pos != -1) {
      InsertMenuA(popup, static_cast<UINT>(pos), MF_SEPARATOR | MF_BYPOSITION, 0, nullptr);
    }

    char label[kShortTextBuffer];
    char shortcutText[kShortTextBuffer];
    GetPrivateProfileStringA(section, "Label", "", label, sizeof label, iniPath);
    GetPrivateProfileStringA(section, "Accelerator", "", shortcutText, sizeof shortcutText, iniPath);
    DropCutLeadByte(label);
    DropCutLeadByte(shortcutText);
    char itemText[kItemTextBuffer];
    std::snprintf(itemText, sizeof itemText, "%s", label);
    ACCEL shortcut{};
    if (ParseAccelerator(&shortcut, shortcutText)) {
      shortcut.cmd = static_cast<WORD>(cmd);
      if (TakeShortcut(shortcut, base, baseCount, collected, collectedCount)) {
        collected[collectedCount++] = shortcut;
        // The menu shows the shortcut only once it is taken; the tab puts it in the menu's
        // shortcut column.
        std::snprintf(itemText, sizeof itemText, "%s\t%s", label, shortcutText);
      } else {
        problems.Add(n, KeyValue("Accelerator", shortcutText) +
                            ToolMessage(IDS_TOOL_SHORTCUT_CLASH));
      }
    } else if (shortcutText[0] != '\0') {
      problems.Add(n, KeyValue("Accelerator", shortcutText) + ToolMessage(IDS_TOOL_SHORTCUT_UNREADABLE));
    }
    InsertMenuA(popup, static_cast<UINT>(pos), MF_BYPOSITION | MF_STRING, cmd, itemText);
    // Bit 1 asks for a separator above the item, so none is added at the top. The item is found by
    // its command, which also works when it was appended. With Separator=3 and pos 3 the order is
    // separator 3, item 4, separator 5.
    if ((separator & 1) && pos != 0) {
      InsertMenuA(popup, cmd, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
    }
    menusChanged = true;

    ToolEntry& entry = toolTable[n - 1];
    ReadToolField(iniPath, section, n, "ExeName", &entry.exeName, &problems);
    ReadToolField(iniPath, section, n, "CurDir", &entry.curDir, &problems);
    ReadToolField(iniPath, section, n, "Description", &entry.description, &problems);
    entry.askAboutSave = static_cast<int32_t>(GetPrivateProfileIntA(section, "AskAboutSave", 0, iniPath));
    entry.minimize = static_cast<int32_t>(GetPrivateProfileIntA(section, "Minimize", 0, iniPath));
  }
  // base served only the clash checks; MergeShortcuts copies the resource table again for itself.
  std::free(base);
  if (menusChanged) DrawMenuBar(mainWindow);
  problems.Show(mainWindow, iniPath);
  return MergeShortcuts(resourceTable, collected, collectedCount);
}

// A table that came straight from the resources is not destroyed. Clearing the flag keeps a second
// call from destroying the merged table twice.
void FreeTools(HACCEL table) {
  FreeEntries();
  if (mergedAccel) {
    DestroyAcceleratorTable(table);
    mergedAccel = 0;
  }
  CloseMessageChannel();
}
