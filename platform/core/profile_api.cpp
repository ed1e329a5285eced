// The profile (INI) calls on a file named in CP932. The Windows build takes
// these too: the system would read the file in the user's code page.
#include <cstring>
#include <string>

#include "platform/core/profile_parse.h"
#include "platform/core/profile_read.h"
#include "platform/win32_kernel.h"

namespace {

bool ReadProfile(LPCSTR fileName, std::vector<ProfileSection>* sections) {
  std::string text;
  // A missing file and a refused one both end here; IsProfileFileRefused tells a refusal apart.
  if (ReadProfileText(fileName, &text) != ProfileOpen::kRead) return false;
  *sections = ParseProfile(text);
  return true;
}

// The value; false when the file, the section or the key is missing.
bool LookupValue(LPCSTR section, LPCSTR key, LPCSTR fileName, std::string* value) {
  std::vector<ProfileSection> sections;
  if (!ReadProfile(fileName, &sections)) return false;
  const ProfileSection* found = FindProfileSection(sections, section);
  if (!found) return false;
  const ProfileEntry* entry = FindProfileEntry(*found, key);
  if (!entry) return false;
  *value = entry->value;
  return true;
}

// Names, each with its NUL, and a final NUL; cut with two NULs when it does not fit.
DWORD CopyNameList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list.push_back('\0');
  }
  // The names "a" and "bc" make 5 bytes and need 6 with the final NUL; the result is 5, without
  // that NUL. With size 5, three bytes are copied, two NULs follow and the result is 3.
  if (list.size() + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<DWORD>(list.size());
  }
  // A single byte has room for one NUL only, not for the closing pair.
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName) {
  if (!buffer || size == 0) return 0;
  // A null section asks for all section names, a null key for the keys of one section. The default
  // is not used here: an unreadable file or unknown section gives an empty list.
  if (!section || !key) {
    std::vector<ProfileSection> sections;
    std::vector<std::string> names;
    if (ReadProfile(fileName, &sections)) {
      if (!section) {
        for (const ProfileSection& each : sections) names.push_back(each.name);
      } else if (const ProfileSection* found = FindProfileSection(sections, section)) {
        for (const ProfileEntry& entry : found->entries) names.push_back(entry.key);
      }
    }
    return CopyNameList(names, buffer, size);
  }
  std::string value;
  if (!LookupValue(section, key, fileName, &value)) {
    // Trailing blanks are cut from the default only; a value found in the file is copied as
    // parsed.
    value = defaultValue ? defaultValue : "";
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
  }
  // One byte is kept for the NUL: with size 4, "hello" becomes "hel" and the result is 3.
  size_t copied = value.size() < size ? value.size() : size - 1;
  std::memcpy(buffer, value.data(), copied);
  buffer[copied] = '\0';
  return static_cast<DWORD>(copied);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  std::string value;
  // An empty value counts as missing and gives the default, but text without leading digits gives
  // 0.
  if (!section || !key || !LookupValue(section, key, fileName, &value) || value.empty()) {
    return static_cast<UINT>(defaultValue);
  }
  size_t pos = 0;
  bool negative = false;
  if (value[pos] == '-' || value[pos] == '+') negative = value[pos++] == '-';
  UINT number = 0;
  while (pos < value.size() && value[pos] >= '0' && value[pos] <= '9') {
    // Reading stops at the first character that is not a digit, and large numbers wrap modulo
    // 2^32.
    number = number * 10 + static_cast<UINT>(value[pos++] - '0');
  }
  // "-12x" gives 4294967284, which is -12 when read as a signed int.
  return negative ? 0u - number : number;
}

BOOL IsProfileFileRefused(LPCSTR fileName) {
  std::string text;
  // Only a refusal gives TRUE; every other outcome of the read gives FALSE.
  return ReadProfileText(fileName, &text) == ProfileOpen::kRefused ? TRUE : FALSE;
}
