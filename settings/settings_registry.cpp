// LoadSettings and SaveSettings: the Settings record in the per-user registry
// key "SOFTWARE\velmor\ruvo", one named value per field.
#include <cstdlib>
#include <cstring>

#include "platform/win32.h"
#include "settings/settings.h"
#include "view/view_state.h"

namespace {

const char kSettingsKey[] = "SOFTWARE\\velmor\\ruvo";

// The tool bar's button table has 14 entries; a saved position names one of them.
const BYTE kLastToolButtonIndex = 13;
// More positions than any arrangement the customize dialog can sensibly make.
const DWORD kMaxSavedToolButtons = 256;
const BYTE kLayoutTerminator = 0xFF;

struct DwordValue {
  const char* name;
  int* field;
};

// The 4-byte values in the order they are written, split where "tool buttons"
// goes between them.
DwordValue DisplayValues(int i) {
  static const DwordValue values[] = {
      {"tab count", &settings.tabCount},       {"show TAB", &settings.showTab},
      {"show DBSP", &settings.showDbsp},       {"show CRLF", &settings.showCrlf},
      {"show EOF", &settings.showEof},         {"cc color", reinterpret_cast<int*>(&settings.markColor)},
      {"tool strings", &settings.toolStrings}, {"large icons", &settings.largeIcons},
      {"show tool bar", &settings.showToolBar},
  };
  return values[i];
}
const int kDisplayValueCount = 9;

DwordValue BehaviourValues(int i) {
  static const DwordValue values[] = {
      {"show status bar", &settings.showStatusBar},
      {"auto indent", &settings.autoIndent},
      {"auto delete spaces", &settings.autoDeleteSpaces},
      {"auto im open", &settings.autoImOpen},
      {"full path name", &settings.fullPathName},
      {"wrap lines", &settings.wrapLines},
      {"regular expression", &settings.regexSearch},
  };
  return values[i];
}
const int kBehaviourValueCount = 7;

bool IsOnOffField(const int* field) {
  return field != &settings.tabCount && field != reinterpret_cast<int*>(&settings.markColor);
}

// A value is taken only when it is stored with exactly the type and size asked for.
bool QueryExact(HKEY key, const char* name, DWORD wantedType, void* data, DWORD wantedSize) {
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (type != wantedType || size != wantedSize) return false;
  return RegQueryValueExA(key, name, nullptr, nullptr, static_cast<LPBYTE>(data), &size) ==
             ERROR_SUCCESS &&
         size == wantedSize;
}

// Out-of-range values keep the default, except the tab width, which is clamped
// as the options sheet clamps it.
void ReadDword(HKEY key, const DwordValue& value) {
  int32_t stored = 0;
  if (!QueryExact(key, value.name, REG_DWORD, &stored, sizeof stored)) return;
  if (value.field == &settings.tabCount) {
    *value.field = stored < 1 ? 1 : stored > 16 ? 16 : stored;
  } else if (value.field == reinterpret_cast<int*>(&settings.markColor)) {
    if ((static_cast<uint32_t>(stored) & 0xFF000000u) == 0) *value.field = stored;
  } else if (IsOnOffField(value.field)) {
    if (stored == 0 || stored == 1) *value.field = stored;
  }
}

void ReadLogFont(HKEY key) {
  LOGFONTA stored;
  if (!QueryExact(key, "logfont", REG_BINARY, &stored, sizeof stored)) return;
  stored.lfFaceName[LF_FACESIZE - 1] = '\0';
  settings.logFont = stored;
  // The view takes this font and owns it from then on.
  viewState.viewFont = CreateFontIndirectA(&settings.logFont);
}

bool IsUsableLayout(const BYTE* bytes, DWORD size) {
  if (size < 1 || size - 1 > kMaxSavedToolButtons) return false;
  for (DWORD i = 0; i + 1 < size; i++) {
    if (bytes[i] > kLastToolButtonIndex) return false;
  }
  return true;
}

// An unusable layout leaves toolButtons null, so the tool bar gets its default set.
void ReadToolButtons(HKEY key) {
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExA(key, "tool buttons", nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return;
  std::free(settings.toolButtons);
  settings.toolButtons = nullptr;
  settings.toolButtonCount = 0;
  if (type != REG_BINARY || size < 1 || size - 1 > kMaxSavedToolButtons) return;
  BYTE* block = static_cast<BYTE*>(std::malloc(size));
  if (block == nullptr) return;
  DWORD got = size;
  if (RegQueryValueExA(key, "tool buttons", nullptr, nullptr, block, &got) != ERROR_SUCCESS ||
      got != size || !IsUsableLayout(block, size)) {
    std::free(block);
    return;
  }
  block[size - 1] = kLayoutTerminator;
  settings.toolButtons = block;
  settings.toolButtonCount = static_cast<int>(size - 1);
}

void WriteDword(HKEY key, const DwordValue& value) {
  RegSetValueExA(key, value.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(value.field), 4);
}

}  // namespace

int LoadSettings() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  ReadLogFont(key);
  for (int i = 0; i < kDisplayValueCount; i++) ReadDword(key, DisplayValues(i));
  ReadToolButtons(key);
  for (int i = 0; i < kBehaviourValueCount; i++) ReadDword(key, BehaviourValues(i));
  RegCloseKey(key);
  return 1;
}

int SaveSettings() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  RegSetValueExA(key, "logfont", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&settings.logFont),
                 sizeof settings.logFont);
  for (int i = 0; i < kDisplayValueCount; i++) WriteDword(key, DisplayValues(i));
  if (settings.toolButtons != nullptr) {
    RegSetValueExA(key, "tool buttons", 0, REG_BINARY, settings.toolButtons,
                   static_cast<DWORD>(settings.toolButtonCount) + 1);
    std::free(settings.toolButtons);
    settings.toolButtons = nullptr;
  }
  for (int i = 0; i < kBehaviourValueCount; i++) WriteDword(key, BehaviourValues(i));
  RegCloseKey(key);
  return 1;
}
