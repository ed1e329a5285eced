/*
 * Turns a registry tree into the store's text and back. Parsing goes line by line: the header must
 * come first, a bracketed line opens a key, and quoted lines add values to the key opened last,
 * until the end line. Serializing walks the tree and picks a form for a value from its type and
 * the shape of its bytes. The escape and hex writers are paired with readers stricter than plain
 * decoding, so a change to one side needs the same change on the other. Names are compared folded
 * but kept as spelled.
 */
#include "platform/core/registry_format.h"

#include <cstdio>

#include "platform/core/cp932_convert.h"

namespace {

constexpr std::string_view kHeader = "ruvo registry store, version 1";
constexpr std::string_view kHeaderPrefix = "ruvo registry store, version ";
constexpr std::string_view kEnd = "end of store";

constexpr DWORD kSz = 1;
constexpr DWORD kExpandSz = 2;
constexpr DWORD kBinary = 3;
constexpr DWORD kDword = 4;

const char kHex[] = "0123456789abcdef";

// Control bytes are escaped because a raw newline would split the line for the parser; quotes and
// brackets because they end names, texts and paths; '%' because it starts an escape.
void AppendEscaped(std::string* out, std::string_view bytes) {
  bool trail = false;  // the second byte of a double-byte character is escaped with it
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    bool escape = trail || byte < 0x20 || byte >= 0x7F || c == '%' || c == '"' || c == '[' || c == ']';
    // A trail byte can itself look like a lead byte, so it must not open a new pair: 83 83 41 is
    // one pair and then a plain 'A', written %83%83A.
    trail = !trail && IsCp932LeadByte(byte);
    if (escape) {
      out->push_back('%');
      out->push_back(kHex[byte >> 4]);
      out->push_back(kHex[byte & 15]);
    } else {
      out->push_back(c);
    }
  }
}

void AppendHexBytes(std::string* out, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out->push_back(' ');
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    out->push_back(kHex[byte >> 4]);
    out->push_back(kHex[byte & 15]);
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads an escaped text up to (not including) the terminator; false on a bad escape,
// a raw byte that the writer would have escaped, or a missing terminator.
bool ReadEscaped(std::string_view line, size_t* pos, char terminator, std::string* out) {
  // On success *pos is left on the terminator, not past it; callers add 1 to go on or to check
  // that the line ends there.
  out->clear();
  while (*pos < line.size()) {
    char c = line[*pos];
    // Tested before the forbidden characters, since the terminators in use, '"' and ']', are among
    // them.
    if (c == terminator) return true;
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '[' || c == ']') return false;
    if (c == '%') {
      if (*pos + 2 >= line.size()) return false;
      int high = HexDigit(line[*pos + 1]);
      int low = HexDigit(line[*pos + 2]);
      if (high < 0 || low < 0) return false;
      // The decoded byte is not checked again, so %22 yields a quote without ending the text.
      out->push_back(static_cast<char>(high * 16 + low));
      *pos += 3;
    } else {
      out->push_back(c);
      ++*pos;
    }
  }
  return false;
}

// Pairs are separated by exactly one space, with none at the end. Empty text is valid and gives
// empty data, which is how a value with no bytes is read back.
bool ReadHexBytes(std::string_view text, std::string* out) {
  out->clear();
  size_t pos = 0;
  while (pos < text.size()) {
    if (pos + 2 > text.size()) return false;
    int high = HexDigit(text[pos]);
    int low = HexDigit(text[pos + 1]);
    if (high < 0 || low < 0) return false;
    out->push_back(static_cast<char>(high * 16 + low));
    pos += 2;
    if (pos < text.size()) {
      if (text[pos] != ' ') return false;
      ++pos;
      if (pos == text.size()) return false;
    }
  }
  return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "name" = form
bool ParseValueLine(std::string_view line, RegistryValue* value) {
  // Starts after the opening quote, which the caller has already seen.
  size_t pos = 1;
  if (!ReadEscaped(line, &pos, '"', &value->name)) return false;
  std::string_view rest = line.substr(pos + 1);
  if (!StartsWith(rest, " = ")) return false;
  rest.remove_prefix(3);
  if (StartsWith(rest, "dword:")) {
    rest.remove_prefix(6);
    // Exactly eight digits, so the number always fits 32 bits.
    if (rest.size() != 8) return false;
    DWORD number = 0;
    for (char c : rest) {
      int digit = HexDigit(c);
      if (digit < 0) return false;
      number = number * 16 + static_cast<DWORD>(digit);
    }
    value->type = kDword;
    value->data.assign(4, '\0');
    // Lowest byte first, whatever the host's order: 00000004 becomes 04 00 00 00.
    for (int i = 0; i < 4; ++i) value->data[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return true;
  }
  bool expand = StartsWith(rest, "expand_sz:\"");
  if (StartsWith(rest, "sz:\"") || expand) {
    size_t start = expand ? 11 : 4;
    size_t textPos = start;
    if (!ReadEscaped(rest, &textPos, '"', &value->data)) return false;
    if (textPos + 1 != rest.size()) return false;
    // Restores the NUL that the serializer leaves out. So sz:"" is one NUL byte, while a string
    // value with no bytes at all is written as hex(1): instead.
    value->data.push_back('\0');
    value->type = expand ? kExpandSz : kSz;
    return true;
  }
  if (StartsWith(rest, "binary:")) {
    value->type = kBinary;
    return ReadHexBytes(rest.substr(7), &value->data);
  }
  if (StartsWith(rest, "hex(")) {
    rest.remove_prefix(4);
    size_t close = rest.find("):");
    // Ten digits are enough for 4294967295 and keep the sum far from overflowing 64 bits; larger
    // ten-digit numbers are refused below.
    if (close == std::string_view::npos || close == 0 || close > 10) return false;
    unsigned long long type = 0;
    for (char c : rest.substr(0, close)) {
      if (c < '0' || c > '9') return false;
      type = type * 10 + static_cast<unsigned>(c - '0');
    }
    if (type > 0xFFFFFFFFull) return false;
    value->type = static_cast<DWORD>(type);
    return ReadHexBytes(rest.substr(close + 2), &value->data);
  }
  return false;
}

bool ValidKeyPath(const std::string& path) {
  // Components are non-empty and separated by single backslashes (a trail byte 0x5C
  // belongs to its character).
  if (path.empty()) return true;
  // Starting as true refuses a leading backslash; the same flag catches a doubled one in the loop
  // and a trailing one at the return.
  bool componentEmpty = true;
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(path[i]);
    if (IsCp932LeadByte(byte) && i + 1 < path.size()) {
      ++i;
      componentEmpty = false;
    } else if (byte == '\\') {
      if (componentEmpty) return false;
      componentEmpty = true;
    } else {
      componentEmpty = false;
    }
  }
  return !componentEmpty;
}

}  // namespace

std::string FoldRegistryName(std::string_view name) { return Cp932FoldAsciiCase(name); }

RegistryParseResult ParseRegistryStore(std::string_view text, RegistryTree* tree) {
  tree->keys.clear();
  size_t pos = 0;
  int lineNumber = 0;
  // Points into a map node, which stays in place while further keys are inserted.
  RegistryKey* current = nullptr;
  bool ended = false;
  // Empties the tree, so a caller never sees the keys read before the error.
  auto fail = [&](RegistryParseError error) {
    tree->keys.clear();
    return RegistryParseResult{error, lineNumber};
  };
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    bool complete = end != std::string_view::npos;
    std::string_view line = text.substr(pos, complete ? end - pos : std::string_view::npos);
    pos = complete ? end + 1 : text.size();
    ++lineNumber;
    if (lineNumber == 1) {
      if (line == kHeader && complete) continue;
      if (StartsWith(line, kHeaderPrefix)) return fail(RegistryParseError::Foreign);
      if (StartsWith(kHeader, line) && !complete) return fail(RegistryParseError::Truncated);
      return fail(RegistryParseError::Foreign);
    }
    // Checked before blank lines and '#' lines are skipped, so even those are refused after the
    // end line.
    if (ended) return fail(RegistryParseError::Damaged);
    if (!complete) return fail(RegistryParseError::Truncated);
    // Skipped lines are not stored in the tree, so the next serialized text lacks them.
    if (line.empty() || line[0] == '#') continue;
    if (line == kEnd) {
      ended = true;
      continue;
    }
    if (line[0] == '[') {
      size_t at = 1;
      std::string path;
      if (!ReadEscaped(line, &at, ']', &path) || at + 1 != line.size() || !ValidKeyPath(path)) {
        return fail(RegistryParseError::Damaged);
      }
      std::string folded = FoldRegistryName(path);
      auto [it, inserted] = tree->keys.emplace(folded, RegistryKey{path, {}});
      // Paths differing only in ASCII case fold to the same map key, so [Abc] followed by [abc] is
      // refused.
      if (!inserted) return fail(RegistryParseError::Damaged);
      current = &it->second;
      continue;
    }
    // A value line before the first key has nowhere to go and falls through to Damaged.
    if (line[0] == '"' && current) {
      RegistryValue value;
      if (!ParseValueLine(line, &value)) return fail(RegistryParseError::Damaged);
      std::string folded = FoldRegistryName(value.name);
      for (const RegistryValue& other : current->values) {
        if (FoldRegistryName(other.name) == folded) return fail(RegistryParseError::Damaged);
      }
      current->values.push_back(std::move(value));
      continue;
    }
    return fail(RegistryParseError::Damaged);
  }
  if (lineNumber == 0) return fail(RegistryParseError::Truncated);
  if (!ended) return fail(RegistryParseError::Truncated);
  return {};
}

std::string SerializeRegistryStore(const RegistryTree& tree) {
  std::string out(kHeader);
  out.push_back('\n');
  for (const auto& [folded, key] : tree.keys) {
    out.push_back('[');
    AppendEscaped(&out, key.path);
    out.append("]\n");
    for (const RegistryValue& value : key.values) {
      out.push_back('"');
      AppendEscaped(&out, value.name);
      out.append("\" = ");
      const std::string& data = value.data;
      // Only the final NUL is implied by the text form; inner ones are escaped, so the bytes 41 00
      // 42 00 become sz:"A%00B". Without a final NUL the data goes out as hex(type), or the reader
      // would add a byte.
      bool textLike = (value.type == kSz || value.type == kExpandSz) && !data.empty() &&
                      data.back() == '\0';
      // A dword of any other size falls through to hex(4), which keeps both its type and its
      // bytes.
      if (value.type == kDword && data.size() == 4) {
        DWORD number = 0;
        for (int i = 3; i >= 0; --i) number = number * 256 + static_cast<unsigned char>(data[i]);
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(number));
        out.append("dword:").append(digits);
      } else if (textLike) {
        out.append(value.type == kSz ? "sz:\"" : "expand_sz:\"");
        AppendEscaped(&out, std::string_view(data).substr(0, data.size() - 1));
        out.push_back('"');
      } else if (value.type == kBinary) {
        out.append("binary:");
        AppendHexBytes(&out, data);
      } else {
        out.append("hex(").append(std::to_string(value.type)).append("):");
        AppendHexBytes(&out, data);
      }
      out.push_back('\n');
    }
  }
  out.append(kEnd);
  out.push_back('\n');
  return out;
}
