// The registry calls on the store file. A key handle remembers its path and the
// access it was opened with; every call looks at the store afresh, so values written
// by another running editor are seen at once.
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/cp932_convert.h"
#include "platform/core/registry_store.h"
#include "platform/win32_registry.h"

namespace {

constexpr DWORD kMaxValueBytes = 1 << 20;
constexpr size_t kMaxNameBytes = 255;

// What a handle stands for. The key itself is not held, so it can be deleted while handles to it
// are open; calls that need its values then report ERROR_KEY_DELETED.
struct OpenKey {
  std::string path;  // CP932, components joined by '\'
  REGSAM access = 0;
};

// Open handles by number. The mutex guards both the map and the counter. Numbers go up by 4 from
// 0x5000 and are not taken back on close, so a stale handle does not come to mean a newer key.
struct KeyTable {
  std::mutex mutex;
  std::map<uintptr_t, OpenKey> keys;
  uintptr_t next = 0x5000;
};

KeyTable& Keys() {
  static KeyTable table;
  return table;
}

// The root has a fixed handle that is never in the table, so it needs no opening and closing it
// does nothing.
uintptr_t RootValue() { return reinterpret_cast<uintptr_t>(HKEY_CURRENT_USER); }

// The key's path and access; false for a handle that is neither the root nor open.
bool Lookup(HKEY key, OpenKey* out) {
  uintptr_t value = reinterpret_cast<uintptr_t>(key);
  if (value == RootValue()) {
    *out = OpenKey{"", KEY_ALL_ACCESS};
    return true;
  }
  KeyTable& table = Keys();
  // The entry is copied out under the lock, so the store is read or changed later without holding
  // it.
  std::lock_guard<std::mutex> guard(table.mutex);
  auto it = table.keys.find(value);
  if (it == table.keys.end()) return false;
  *out = it->second;
  return true;
}

// Does not check the path; callers have made sure that the key exists. Each call gives a new
// number, so one key can be open several times with different access.
HKEY NewHandle(const std::string& path, REGSAM access) {
  KeyTable& table = Keys();
  std::lock_guard<std::mutex> guard(table.mutex);
  uintptr_t value = table.next;
  table.next += 4;
  table.keys[value] = OpenKey{path, access};
  return reinterpret_cast<HKEY>(value);
}

// Splits a subkey into components at '\' (never at a trail byte) and appends them to
// base; false for an empty component or one that is too long.
bool JoinPath(const std::string& base, LPCSTR subKey, std::string* out) {
  *out = base;
  // No subkey means the base key itself.
  if (!subKey || !*subKey) return true;
  std::string_view text(subKey);
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    // A lead byte takes the next byte with it, so a trail byte of 0x5C stays part of the name.
    if (IsCp932LeadByte(byte) && i + 1 < text.size()) {
      parts.back().append(text.substr(i, 2));
      ++i;
    } else if (byte == '\\') {
      parts.emplace_back();
    } else {
      parts.back().push_back(text[i]);
    }
  }
  // One trailing separator is tolerated, as the system does.
  if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  // "A\B\" has lost its empty last part by now and gives A and B; "A\\B" keeps an empty middle
  // part and fails. On failure out may hold a partial path, which the callers drop.
  for (const std::string& part : parts) {
    if (part.empty() || part.size() > kMaxNameBytes) return false;
    // No separator after an empty base: a key under the root is "A" and not "\A".
    if (!out->empty()) out->push_back('\\');
    out->append(part);
  }
  return true;
}

// "A\B" gives "A", and "A" gives the empty path of the root, which ends the walk in
// RegCreateKeyExA.
std::string ParentOf(const std::string& path) {
  // The last separator that is not a trail byte.
  size_t last = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(path[i]);
    if (IsCp932LeadByte(byte) && i + 1 < path.size()) {
      ++i;
    } else if (byte == '\\') {
      last = i;
    }
  }
  return last == std::string::npos ? std::string() : path.substr(0, last);
}

// The map is keyed by folded path, so names match without regard to case, while the RegistryKey
// keeps the spelling it was created with.
const RegistryKey* FindKey(const RegistryTree& tree, const std::string& path) {
  auto it = tree.keys.find(FoldRegistryName(path));
  return it == tree.keys.end() ? nullptr : &it->second;
}

RegistryKey* FindKey(RegistryTree& tree, const std::string& path) {
  auto it = tree.keys.find(FoldRegistryName(path));
  return it == tree.keys.end() ? nullptr : &it->second;
}

// A template so that a const key gives a pointer to a const value and a changeable key a
// changeable one. A null name means the unnamed value.
template <typename Key>
auto FindValue(Key* key, LPCSTR name) -> decltype(&key->values[0]) {
  std::string folded = FoldRegistryName(name ? name : "");
  for (auto& value : key->values) {
    if (FoldRegistryName(value.name) == folded) return &value;
  }
  return nullptr;
}

// The root counts as present even when the tree has no entry for it.
bool KeyExists(const RegistryTree& tree, const std::string& path) {
  return path.empty() || FindKey(tree, path) != nullptr;
}

// Copies stored bytes to a caller's buffer with the system's size rules.
LSTATUS CopyData(const RegistryValue& value, LPDWORD type, LPBYTE data, LPDWORD size) {
  // Without a size there is no way to know how much fits.
  if (data && !size) return ERROR_INVALID_PARAMETER;
  if (type) *type = value.type;
  DWORD stored = static_cast<DWORD>(value.data.size());
  // No buffer is a question for the size only.
  if (!data) {
    if (size) *size = stored;
    return ERROR_SUCCESS;
  }
  // Nothing is copied; the caller learns the size to come back with. The type has been given
  // already.
  if (*size < stored) {
    *size = stored;
    return ERROR_MORE_DATA;
  }
  if (stored) std::memcpy(data, value.data.data(), stored);
  *size = stored;
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access,
                        const SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey parent;
  if (!Lookup(key, &parent)) return ERROR_INVALID_HANDLE;
  std::string path;
  if (!JoinPath(parent.path, subKey, &path)) return ERROR_INVALID_PARAMETER;
  // A key that exists is opened from a plain read, without going through a change of the store.
  if (KeyExists(ReadRegistryStore(), path)) {
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    *result = NewHandle(path, access);
    return ERROR_SUCCESS;
  }
  bool created = false;
  LSTATUS status = ModifyRegistryStore([&](RegistryTree& tree, bool* changed) -> LONG {
    // The key and every missing parent, each under its own folded path.
    std::vector<std::string> missing;
    // Looked up again inside the change, as another process may have made the key since the read;
    // then nothing is missing and the result says "opened". For "A\B\C" with only "A" present, C
    // and then B are collected and the walk stops at A.
    for (std::string at = path; !at.empty() && !FindKey(tree, at); at = ParentOf(at)) {
      missing.push_back(at);
    }
    for (const std::string& at : missing) tree.keys[FoldRegistryName(at)] = RegistryKey{at, {}};
    created = !missing.empty();
    *changed = created;
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS) return status;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(path, access);
  return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey parent;
  if (!Lookup(key, &parent)) return ERROR_INVALID_HANDLE;
  std::string path;
  // A malformed path is reported as a key not found, where RegCreateKeyExA calls it an invalid
  // parameter.
  if (!JoinPath(parent.path, subKey, &path)) return ERROR_FILE_NOT_FOUND;
  if (!KeyExists(ReadRegistryStore(), path)) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(path, access);
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                         LPDWORD size) {
  OpenKey open;
  if (!Lookup(key, &open)) return ERROR_INVALID_HANDLE;
  if (!(open.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  const RegistryTree& tree = ReadRegistryStore();
  const RegistryKey* found = FindKey(tree, open.path);
  // The handle outlived its key. The root without an entry is merely empty, so a value asked of it
  // is not found.
  if (!found && !open.path.empty()) return ERROR_KEY_DELETED;
  const RegistryValue* value = found ? FindValue(found, valueName) : nullptr;
  if (!value) return ERROR_FILE_NOT_FOUND;
  return CopyData(*value, type, data, size);
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  OpenKey open;
  if (!Lookup(key, &open)) return ERROR_INVALID_HANDLE;
  if (!(open.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  if ((!data && size) || size > kMaxValueBytes) return ERROR_INVALID_PARAMETER;
  std::string name = valueName ? valueName : "";
  // The limit for value names is 255 * 64 = 16320 bytes, far above that for one key component.
  if (name.size() > kMaxNameBytes * 64) return ERROR_INVALID_PARAMETER;
  std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
  return ModifyRegistryStore([&](RegistryTree& tree, bool* changed) -> LONG {
    RegistryKey* found = FindKey(tree, open.path);
    if (!found) {
      if (!open.path.empty()) return ERROR_KEY_DELETED;
      // The root gets its entry with the first value written to it.
      found = &(tree.keys[""] = RegistryKey{"", {}});
    }
    if (RegistryValue* value = FindValue(found, name.c_str())) {
      // The same type and bytes leave changed unset, as there is nothing new to store.
      if (value->type == type && value->data == bytes) return ERROR_SUCCESS;
      value->type = type;
      value->data = bytes;
    } else {
      found->values.push_back(RegistryValue{name, type, bytes});
    }
    *changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
  OpenKey open;
  if (!Lookup(key, &open)) return ERROR_INVALID_HANDLE;
  if (!(open.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::string folded = FoldRegistryName(valueName ? valueName : "");
  return ModifyRegistryStore([&](RegistryTree& tree, bool* changed) -> LONG {
    RegistryKey* found = FindKey(tree, open.path);
    // As with a query, a missing entry is an error of the handle only for a key other than the
    // root.
    if (!found) return open.path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    for (auto it = found->values.begin(); it != found->values.end(); ++it) {
      if (FoldRegistryName(it->name) == folded) {
        found->values.erase(it);
        *changed = true;
        return ERROR_SUCCESS;
      }
    }
    return ERROR_FILE_NOT_FOUND;
  });
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  OpenKey open;
  if (!Lookup(key, &open)) return ERROR_INVALID_HANDLE;
  std::string path;
  if (!JoinPath(open.path, subKey, &path)) return ERROR_FILE_NOT_FOUND;
  // The root cannot be deleted. With no subkey given, the path is that of the handle's own key.
  if (path.empty()) return ERROR_ACCESS_DENIED;
  std::string folded = FoldRegistryName(path);
  return ModifyRegistryStore([&](RegistryTree& tree, bool* changed) -> LONG {
    auto it = tree.keys.find(folded);
    if (it == tree.keys.end()) return ERROR_FILE_NOT_FOUND;
    std::string childPrefix = folded + "\\";
    // The map is sorted, so any subkey would be the first entry at or after the prefix, and one
    // look is enough. The separator in the prefix keeps "ab" from passing for a subkey of "a".
    auto child = tree.keys.lower_bound(childPrefix);
    if (child != tree.keys.end() && child->first.compare(0, childPrefix.size(), childPrefix) == 0) {
      return ERROR_ACCESS_DENIED;  // it has subkeys
    }
    tree.keys.erase(it);
    *changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD nameSize, LPDWORD, LPDWORD type,
                      LPBYTE data, LPDWORD dataSize) {
  OpenKey open;
  if (!Lookup(key, &open)) return ERROR_INVALID_HANDLE;
  if (!(open.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (!valueName || !nameSize) return ERROR_INVALID_PARAMETER;
  const RegistryTree& tree = ReadRegistryStore();
  const RegistryKey* found = FindKey(tree, open.path);
  if (!found && !open.path.empty()) return ERROR_KEY_DELETED;
  // The index is a place in the list, so deleting a value moves the later ones down by one.
  if (!found || index >= found->values.size()) return ERROR_NO_MORE_ITEMS;
  const RegistryValue& value = found->values[index];
  // The size coming in counts the terminating null, the one going out does not: "abc" needs 4 and
  // reports 3.
  if (value.name.size() + 1 > *nameSize) return ERROR_MORE_DATA;
  std::memcpy(valueName, value.name.c_str(), value.name.size() + 1);
  *nameSize = static_cast<DWORD>(value.name.size());
  // The name has been written by now, even if the data turns out not to fit.
  return CopyData(value, type, data, dataSize);
}

LSTATUS RegCloseKey(HKEY key) {
  uintptr_t value = reinterpret_cast<uintptr_t>(key);
  if (value == RootValue()) return ERROR_SUCCESS;
  KeyTable& table = Keys();
  std::lock_guard<std::mutex> guard(table.mutex);
  // erase gives the number removed, so closing a handle twice reports ERROR_INVALID_HANDLE the
  // second time.
  return table.keys.erase(value) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
