// The registry store's file format: a readable text, one key per section.
//
//   ruvo registry store, version 1
//   [SOFTWARE\velmor\ruvo]
//   "tab count" = dword:00000004
//   "logfont" = binary:f4 ff ff ff 00 00 ...
//   "file 0" = sz:"/home/me/a.txt"
//   "odd" = hex(7):41 00
//   end of store
//
// Texts are CP932 bytes; a byte outside printable ASCII, and '%', '"', '[' and ']',
// are written as %HH, so every byte round-trips. sz: and expand_sz: mean the text
// plus its NUL; data of other shapes is written as hex(type). The last line tells a
// complete file from a cut one.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_types.h"

struct RegistryValue {
  std::string name;  // CP932, as first written
  DWORD type = 0;
  std::string data;  // the stored bytes
};

struct RegistryKey {
  std::string path;  // CP932 components joined by '\', as first created; "" is the root
  std::vector<RegistryValue> values;  // in the order first written
};

// Keys by their folded path (ASCII letters lower-cased, trail bytes kept).
struct RegistryTree {
  std::map<std::string, RegistryKey> keys;
};

enum class RegistryParseError { None, Foreign, Truncated, Damaged };

struct RegistryParseResult {
  RegistryParseError error = RegistryParseError::None;
  int line = 0;  // the first line that could not be read (Damaged)
};

RegistryParseResult ParseRegistryStore(std::string_view text, RegistryTree* tree);
std::string SerializeRegistryStore(const RegistryTree& tree);

// The folded form used to compare key paths and value names.
std::string FoldRegistryName(std::string_view name);
