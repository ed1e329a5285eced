/*
 * Carries file names, environment texts, command lines and registry strings between the program's
 * CP932 and the system's UTF-16 calls. A call usually turns its input with InWide, asks the wide
 * form, growing the buffer through AskWide where that form reports a needed size, and turns the
 * answer back with OutName or OutCp932 before handing it to the caller's buffer. OutName may fall
 * back to a short path, OutCp932 may not. Conversions are strict: a text without a counterpart
 * makes the call fail rather than arrive altered. Sizes given to and returned from the callers
 * count CP932 bytes, not UTF-16 units.
 */
#include "platform/windows/cp932_file_names.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/cp932_bytes.h"
#include "platform/windows/wide_text.h"

namespace {

// A text from the program; fails (with the system's error for it) when it has no
// UTF-16 form, which only bytes that are not CP932 lack.
bool InWide(LPCSTR text, std::wstring* wide) {
  if (text != nullptr && Cp932ToWide(text, wide)) return true;
  SetLastError(text == nullptr ? ERROR_INVALID_PARAMETER : ERROR_NO_UNICODE_TRANSLATION);
  return false;
}

// The strict way back, with no short form tried. It serves titles and expanded texts, which need
// not name a path, and long names, where a short form would undo what was asked.
bool OutCp932(std::wstring_view wide, std::string* cp932) {
  if (WideToCp932(wide, cp932)) return true;
  SetLastError(ERROR_NO_UNICODE_TRANSLATION);
  return false;
}

// The same for a name of something that is there, which may then come in its short form.
bool OutName(std::wstring_view wide, std::string* cp932) {
  // The fallback inside may have left its own error from the short-name call, so the error is set
  // again here.
  if (SystemNameToCp932(wide, cp932)) return true;
  SetLastError(ERROR_NO_UNICODE_TRANSLATION);
  return false;
}

// The narrow calls' way with a buffer: the length without the NUL when it fits,
// else the size it needs, NUL included, and the buffer untouched.
DWORD CopyOrNeed(const std::string& text, LPSTR buffer, DWORD size) {
  // The size includes the NUL, so a text of exactly that many bytes does not fit: 5 bytes with
  // size 5 return 6, with size 6 they are copied and return 5. A caller thus knows success by a
  // result below its size.
  if (buffer == nullptr || text.size() >= size) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

// Asks a wide call that reports the size it needs (NUL included) until its
// answer fits; empty with false when the call fails.
template <typename Call>
bool AskWide(Call call, std::wstring* wide) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD got = call(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (got == 0) return false;
    // A result that fits is reported without its NUL and so is strictly below the room. With room
    // for 260, a text of 259 units returns 259, while one of 260 returns 261 and the buffer grows
    // to 262. The loop asks again rather than trusting the second answer, since the value may have
    // grown in between.
    if (got < buffer.size()) {
      wide->assign(buffer.data(), got);
      return true;
    }
    buffer.resize(got + 1);
  }
}

// Where the last name of a CP932 path starts; null when the path ends in a separator.
LPSTR FilePartOf(LPSTR path) {
  LPSTR part = path;
  for (LPSTR at = path; *at != '\0'; ++at) {
    // The second byte of a double-byte character can be 0x5C, the same as a backslash, so the pair
    // is stepped over whole. The test of the next byte keeps a lone lead byte at the end from
    // carrying the loop past the NUL.
    if (IsCp932LeadByte(static_cast<unsigned char>(*at)) && at[1] != '\0') {
      ++at;
    } else if (*at == '\\' || *at == '/') {
      part = at + 1;
    }
  }
  return *part == '\0' ? nullptr : part;
}

bool IsStringValue(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

}  // namespace

// The short form is asked of the file system, so this fallback works only for a path that exists.
// The view need not end in a NUL, hence the copy, and the short form can itself lack CP932 codes,
// hence the second conversion.
bool SystemNameToCp932(std::wstring_view wide, std::string* cp932) {
  if (WideToCp932(wide, cp932)) return true;
  std::wstring name(wide);
  std::wstring shortName;
  return AskWide([&](wchar_t* out, DWORD room) { return GetShortPathNameW(name.c_str(), out, room); },
                 &shortName) &&
         WideToCp932(shortName, cp932);
}

std::string LocalProgramFolder() {
  wchar_t base[MAX_PATH];
  DWORD got = GetEnvironmentVariableW(L"LOCALAPPDATA", base, MAX_PATH);
  std::string folder;
  // A result of MAX_PATH or more is the size needed, not a length, and the buffer then holds no
  // usable value.
  if (got == 0 || got >= MAX_PATH || !SystemNameToCp932(std::wstring_view(base, got), &folder)) {
    return std::string();
  }
  return folder + "\\ruvo";
}

DWORD Cp932GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size) {
  std::vector<wchar_t> wide(MAX_PATH);
  DWORD got = 0;
  for (;;) {
    // This call cuts a long path and returns the buffer's full size instead of the size needed, so
    // AskWide does not suit it. A result equal to the size means cut, and the room is doubled:
    // 260, then 520.
    got = GetModuleFileNameW(module, wide.data(), static_cast<DWORD>(wide.size()));
    if (got == 0) return 0;
    if (got < wide.size()) break;
    wide.resize(wide.size() * 2);
  }
  std::string name;
  if (!OutName(std::wstring_view(wide.data(), got), &name) || buffer == nullptr || size == 0) return 0;
  if (name.size() < size) {
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return static_cast<DWORD>(name.size());
  }
  // Cut as the narrow call cuts, but never inside a double-byte character.
  size_t kept = 0;
  while (kept < name.size()) {
    size_t step = IsCp932LeadByte(static_cast<unsigned char>(name[kept])) ? 2 : 1;
    // One byte is held back for the NUL. With size 5 and a name of three single-byte characters
    // followed by a double-byte one, kept stops at 3, because 3 + 2 exceeds 4.
    if (kept + step > size - 1) break;
    kept += step;
  }
  std::memcpy(buffer, name.data(), kept);
  buffer[kept] = '\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  // The full size is returned even when fewer bytes were kept, since that is how a caller
  // recognises a cut name.
  return size;
}

DWORD Cp932GetFullPathName(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart) {
  std::wstring wide;
  std::wstring full;
  std::string cp932;
  if (!InWide(name, &wide) ||
      !AskWide([&](wchar_t* out, DWORD room) { return GetFullPathNameW(wide.c_str(), room, out, nullptr); },
               &full) ||
      !OutName(full, &cp932)) {
    return 0;
  }
  DWORD result = CopyOrNeed(cp932, buffer, size);
  // CopyOrNeed returns the bare length only when it has copied, otherwise one more. The file part
  // points into the caller's buffer, so it is null when nothing was written there.
  if (filePart != nullptr) *filePart = result == cp932.size() ? FilePartOf(buffer) : nullptr;
  return result;
}

DWORD Cp932GetLongPathName(LPCSTR name, LPSTR buffer, DWORD size) {
  std::wstring wide;
  std::wstring longName;
  std::string cp932;
  if (!InWide(name, &wide) ||
      !AskWide([&](wchar_t* out, DWORD room) { return GetLongPathNameW(wide.c_str(), out, room); }, &longName) ||
      !OutCp932(longName, &cp932)) {
    return 0;
  }
  return CopyOrNeed(cp932, buffer, size);
}

DWORD Cp932GetFileAttributes(LPCSTR name) {
  std::wstring wide;
  return InWide(name, &wide) ? GetFileAttributesW(wide.c_str()) : INVALID_FILE_ATTRIBUTES;
}

BOOL Cp932GetFileAttributesEx(LPCSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
  std::wstring wide;
  return InWide(name, &wide) && GetFileAttributesExW(wide.c_str(), level, information);
}

short Cp932GetFileTitle(LPCSTR name, LPSTR buffer, WORD size) {
  std::wstring wide;
  if (!InWide(name, &wide)) return -1;
  std::vector<wchar_t> title(MAX_PATH);
  // This call returns 0 for success, a positive size when the buffer is too small and a negative
  // value on failure. A positive answer gets one retry at that size, and anything but 0 after that
  // becomes a failure.
  short got = GetFileTitleW(wide.c_str(), title.data(), static_cast<WORD>(title.size()));
  if (got > 0) {
    title.resize(static_cast<size_t>(got));
    got = GetFileTitleW(wide.c_str(), title.data(), static_cast<WORD>(title.size()));
  }
  if (got != 0) return got < 0 ? got : -1;
  std::string cp932;
  if (!OutCp932(title.data(), &cp932)) return -1;
  if (buffer == nullptr || cp932.size() >= size) return static_cast<short>(cp932.size() + 1);
  std::memcpy(buffer, cp932.c_str(), cp932.size() + 1);
  return 0;
}

DWORD Cp932GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size) {
  std::wstring wide;
  std::wstring value;
  std::string cp932;
  if (!InWide(name, &wide) ||
      !AskWide([&](wchar_t* out, DWORD room) { return GetEnvironmentVariableW(wide.c_str(), out, room); },
               &value) ||
      !OutName(value, &cp932)) {
    // The value goes through OutName, so one that is the path of an existing folder may arrive in
    // its short form. Any other value without CP932 codes fails.
    return 0;
  }
  return CopyOrNeed(cp932, buffer, size);
}

BOOL Cp932SetEnvironmentVariable(LPCSTR name, LPCSTR value) {
  std::wstring wideName;
  std::wstring wideValue;
  // A null value removes the variable, while an empty one is a value to set, so null is passed on
  // as null and not as an empty text.
  if (!InWide(name, &wideName) || (value != nullptr && !InWide(value, &wideValue))) return FALSE;
  return SetEnvironmentVariableW(wideName.c_str(), value != nullptr ? wideValue.c_str() : nullptr);
}

DWORD Cp932ExpandEnvironmentStrings(LPCSTR source, LPSTR buffer, DWORD size) {
  std::wstring wide;
  if (!InWide(source, &wide)) return 0;
  // This call counts the NUL in what it returns, even when it fits.
  DWORD needed = ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0);
  if (needed == 0) return 0;
  std::vector<wchar_t> expanded(needed);
  // The environment can change between the two calls. A different count means the text no longer
  // matches the room measured for it, and the call gives up.
  if (ExpandEnvironmentStringsW(wide.c_str(), expanded.data(), needed) != needed) return 0;
  std::string cp932;
  if (!OutCp932(expanded.data(), &cp932)) return 0;
  if (buffer != nullptr && cp932.size() < size) std::memcpy(buffer, cp932.c_str(), cp932.size() + 1);
  return static_cast<DWORD>(cp932.size() + 1);
}

BOOL Cp932CreateProcess(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                        LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                        LPVOID environment, LPCSTR folder, LPSTARTUPINFOA startup,
                        LPPROCESS_INFORMATION process) {
  // The wide call receives pointers into these strings, so they must live until it returns.
  std::wstring wideApplication, wideLine, wideFolder, desktop, title, block;
  if ((application != nullptr && !InWide(application, &wideApplication)) ||
      (commandLine != nullptr && !InWide(commandLine, &wideLine)) ||
      (folder != nullptr && !InWide(folder, &wideFolder)) || startup == nullptr ||
      (startup->lpDesktop != nullptr && !InWide(startup->lpDesktop, &desktop)) ||
      (startup->lpTitle != nullptr && !InWide(startup->lpTitle, &title))) {
    return FALSE;
  }
  if (environment != nullptr && !(flags & CREATE_UNICODE_ENVIRONMENT)) {
    // "name=value" texts, each with its NUL, and one more NUL at the end.
    const char* texts = static_cast<const char*>(environment);
    size_t length = 0;
    while (texts[length] != '\0' || texts[length + 1] != '\0') ++length;
    // The loop stops at the first of two NULs in a row, and adding 2 takes both along. For A=1 and
    // B=2 the length is 7 and 9 bytes are converted.
    if (!Cp932ToWide(std::string_view(texts, length + 2), &block)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return FALSE;
    }
    environment = block.data();
    // The flag must change together with the pointer, or the system would read the UTF-16 block as
    // narrow text.
    flags |= CREATE_UNICODE_ENVIRONMENT;
  }
  STARTUPINFOW wideStartup{};
  // The narrow and wide records differ only in what their text pointers point to, so the bytes can
  // be copied as they are. The copy is bounded by both sizes, and the text pointers, still aimed
  // at narrow text, are replaced below.
  std::memcpy(&wideStartup, startup, sizeof wideStartup < startup->cb ? sizeof wideStartup : startup->cb);
  wideStartup.cb = sizeof wideStartup;
  wideStartup.lpReserved = nullptr;
  wideStartup.lpDesktop = startup->lpDesktop != nullptr ? desktop.data() : nullptr;
  wideStartup.lpTitle = startup->lpTitle != nullptr ? title.data() : nullptr;
  // The wide call may write into its command line.
  std::vector<wchar_t> line(wideLine.begin(), wideLine.end());
  // The iterators leave out the string's own NUL, so it is added here.
  line.push_back(L'\0');
  return CreateProcessW(application != nullptr ? wideApplication.c_str() : nullptr,
                        commandLine != nullptr ? line.data() : nullptr, processAttributes, threadAttributes,
                        inheritHandles, flags, environment, folder != nullptr ? wideFolder.c_str() : nullptr,
                        &wideStartup, process);
}

LSTATUS Cp932RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
  std::wstring wideName;
  if (name != nullptr && !Cp932ToWide(name, &wideName)) return ERROR_NO_UNICODE_TRANSLATION;
  LPCWSTR valueName = name != nullptr ? wideName.c_str() : nullptr;
  DWORD kind = REG_NONE;
  DWORD bytes = 0;
  // The first query learns only the kind and the byte count, which decide whether any conversion
  // is needed.
  LSTATUS status = RegQueryValueExW(key, valueName, reserved, &kind, nullptr, &bytes);
  if (status != ERROR_SUCCESS) return status;
  if (!IsStringValue(kind)) {
    // The parentheses keep the name from being turned into this form again.
    return (RegQueryValueExA)(key, name, reserved, type, data, size);
  }
  if (type != nullptr) *type = kind;
  std::wstring wide(bytes / sizeof(wchar_t), L'\0');
  status = RegQueryValueExW(key, valueName, reserved, nullptr, reinterpret_cast<LPBYTE>(wide.data()), &bytes);
  if (status != ERROR_SUCCESS) return status;
  // The second query may deliver fewer bytes than the first announced, and the surplus must not be
  // returned as part of the value.
  wide.resize(bytes / sizeof(wchar_t));
  std::string cp932;
  if (!WideToCp932(wide, &cp932)) return ERROR_NO_UNICODE_TRANSLATION;
  if (size == nullptr) return data == nullptr ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
  // The caller's room is saved before its variable is overwritten with the needed size, which is
  // reported for a mere size query and for ERROR_MORE_DATA as well. Two double-byte characters and
  // a NUL are 6 bytes in the registry but 5 here.
  DWORD room = *size;
  *size = static_cast<DWORD>(cp932.size());
  if (data == nullptr) return ERROR_SUCCESS;
  if (cp932.size() > room) return ERROR_MORE_DATA;
  std::memcpy(data, cp932.data(), cp932.size());
  return ERROR_SUCCESS;
}

LSTATUS Cp932RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
  if (!IsStringValue(type) || data == nullptr) return (RegSetValueExA)(key, name, reserved, type, data, size);
  std::wstring wideName;
  std::wstring wide;
  // The view takes the caller's whole size, so NULs inside a list of strings and at its end are
  // converted too. The size stored is counted anew: 5 bytes holding two double-byte characters and
  // a NUL become 3 units, or 6 bytes.
  if ((name != nullptr && !Cp932ToWide(name, &wideName)) ||
      !Cp932ToWide(std::string_view(reinterpret_cast<const char*>(data), size), &wide)) {
    return ERROR_NO_UNICODE_TRANSLATION;
  }
  return RegSetValueExW(key, name != nullptr ? wideName.c_str() : nullptr, reserved, type,
                        reinterpret_cast<const BYTE*>(wide.data()), static_cast<DWORD>(wide.size() * sizeof(wchar_t)));
}
