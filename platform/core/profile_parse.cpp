/*
 * Cuts the text of an INI-style profile into sections of key and value strings and finds them
 * again by name. ParseProfile walks the text once with views into it and copies a piece only when
 * it stores it, so the result does not depend on the text staying alive. Names are kept as
 * written; the two finders fold both sides at each comparison and return pointers into the
 * caller's data, which hold only while that data is unchanged.
 */
#include "platform/core/profile_parse.h"

#include "platform/core/cp932_convert.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks are single bytes below 0x40, so they are never a trail byte.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Unquote(std::string_view value) {
  // The size test keeps a lone quote from counting as both ends. One pair is removed, so ""x""
  // becomes "x".
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The position of the closing bracket of a section line, stepping over double-byte
// characters (0x5D can be a trail byte); npos when there is none.
size_t ClosingBracket(std::string_view line) {
  // Starts at 1 because the caller passes a line that begins with '['.
  for (size_t i = 1; i < line.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(line[i]);
    if (IsCp932LeadByte(byte) && i + 1 < line.size()) {
      ++i;
    } else if (byte == ']') {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<ProfileSection> ParseProfile(std::string_view text) {
  std::vector<ProfileSection> sections;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(pos, end - pos));
    // CR LF leaves an empty line between the two bytes, which is skipped below.
    pos = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = ClosingBracket(line);
      // The count leaves out the brackets: "[abc]" closes at 4 and gives 3 bytes; without a
      // bracket, "[abc" also gives 3.
      std::string_view name = line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1);
      sections.push_back(ProfileSection{std::string(Trim(name)), {}});
      continue;
    }
    // The first '=' divides the line, so "a=b=c" has the value "b=c". The byte 0x3D is never a
    // trail byte.
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || sections.empty()) continue;
    std::string_view key = Trim(line.substr(0, equals));
    std::string_view value = Unquote(Trim(line.substr(equals + 1)));
    sections.back().entries.push_back(ProfileEntry{std::string(key), std::string(value)});
  }
  return sections;
}

const ProfileSection* FindProfileSection(const std::vector<ProfileSection>& sections,
                                         std::string_view name) {
  std::string folded = Cp932FoldAsciiCase(Trim(name));
  for (const ProfileSection& section : sections) {
    if (Cp932FoldAsciiCase(section.name) == folded) return &section;
  }
  return nullptr;
}

const ProfileEntry* FindProfileEntry(const ProfileSection& section, std::string_view key) {
  std::string folded = Cp932FoldAsciiCase(Trim(key));
  for (const ProfileEntry& entry : section.entries) {
    if (Cp932FoldAsciiCase(entry.key) == folded) return &entry;
  }
  return nullptr;
}
