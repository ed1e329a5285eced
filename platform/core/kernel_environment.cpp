// The environment holds native (UTF-8) text, as the programs we start expect; the
// calls convert to and from CP932.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/cp932_convert.h"
#include "platform/core/kernel_text.h"
#include "platform/win32_kernel.h"

extern char** environ;

namespace {

// Folds only A to Z, whatever the locale, so "Path" equals "PATH" while the bytes of other UTF-8
// letters must match exactly.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
    if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
    if (x != y) return false;
  }
  return true;
}

// The native value of a variable: exact name first, then any case of ASCII letters.
bool FindNative(std::string_view nativeName, std::string* value) {
  std::string name(nativeName);
  if (const char* exact = std::getenv(name.c_str())) {
    *value = exact;
    return true;
  }
  // When several names differ only in case and none is exact, the first one in environ wins.
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    // An entry with no '=' or with nothing before it has no name to compare.
    if (!equals || equals == *entry) continue;
    if (EqualIgnoringAsciiCase(std::string_view(*entry, equals - *entry), nativeName)) {
      *value = equals + 1;
      return true;
    }
  }
  return false;
}

// NoCp932Form keeps a variable that exists but cannot be shown in CP932 apart from one that is not
// set, so the caller can report a different error.
enum class Lookup { Found, Missing, NoCp932Form };

Lookup FindCp932(std::string_view cp932Name, std::string* cp932Value) {
  std::string nativeName;
  // A name that cannot be converted to UTF-8 counts as missing, as does an empty one.
  if (cp932Name.empty() || !Cp932ToUtf8(cp932Name, &nativeName)) return Lookup::Missing;
  std::string nativeValue;
  if (!FindNative(nativeName, &nativeValue)) return Lookup::Missing;
  if (!Utf8ToCp932(nativeValue, cp932Value)) return Lookup::NoCp932Form;
  return Lookup::Found;
}

}  // namespace

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string value;
  switch (FindCp932(name, &value)) {
    case Lookup::Missing: SetLastError(ERROR_ENVVAR_NOT_FOUND); return 0;
    case Lookup::NoCp932Form: SetLastError(ERROR_NO_UNICODE_TRANSLATION); return 0;
    case Lookup::Found: break;
  }
  // Cleared on success so that a code left by an earlier call is not taken for a failure of this
  // one.
  SetLastError(ERROR_SUCCESS);
  return CopyOrNeeded(value, buffer, size);
}

BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value) {
  std::string nativeName;
  // An '=' in the name would move the point where the entry splits into name and value, so it is
  // refused along with null, empty and unconvertible names.
  if (!name || !*name || std::strchr(name, '=') || !Cp932ToUtf8(name, &nativeName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A null value removes the variable; an empty string instead sets it to an empty value.
  if (!value) {
    unsetenv(nativeName.c_str());
    return TRUE;
  }
  std::string nativeValue;
  if (!Cp932ToUtf8(value, &nativeValue)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return FALSE;
  }
  if (setenv(nativeName.c_str(), nativeValue.c_str(), 1) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return TRUE;
}

// Copies plain text and replaces each %name% that is found: with USER set to ann, "hi %USER%!"
// becomes "hi ann!". Inserted values are not scanned again, so a '%' inside one stays as it is. An
// unknown name, an empty "%%" or a '%' without a partner is kept as written.
DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size) {
  if (!source) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string result;
  std::string_view text(source);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find('%', pos);
    if (open == std::string_view::npos) {
      result.append(text.substr(pos));
      break;
    }
    result.append(text.substr(pos, open - pos));
    size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) {
      result.append(text.substr(open));
      break;
    }
    std::string value;
    if (close > open + 1 && FindCp932(text.substr(open + 1, close - open - 1), &value) == Lookup::Found) {
      result.append(value);
    } else {
      result.append(text.substr(open, close - open + 1));  // left as written
    }
    pos = close + 1;
  }
  // Counts the closing '\0', so "hi ann!" needs 8. The same number is returned whether or not it
  // fitted; the caller compares it with size to find out.
  DWORD needed = static_cast<DWORD>(result.size() + 1);
  if (destination && size > 0) {
    if (needed <= size) {
      std::memcpy(destination, result.c_str(), needed);
    } else {
      destination[0] = '\0';  // never a cut result that names something else
    }
  }
  return needed;
}
