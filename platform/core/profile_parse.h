// Reading an INI-style profile text into sections and keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ProfileEntry {
  std::string key;
  std::string value;  // blanks trimmed, matching outer quotes removed
};

struct ProfileSection {
  std::string name;
  std::vector<ProfileEntry> entries;
};

// Sections in file order. Lines end at CR or LF; a line whose first non-blank byte is
// ';' is a comment; "[name]" opens a section; "key=value" adds to the open one; other
// lines, and keys before the first section, are ignored.
std::vector<ProfileSection> ParseProfile(std::string_view text);

// The first section and the first key of that section with the name, comparing
// without regard to the case of ASCII letters; null when there is none.
const ProfileSection* FindProfileSection(const std::vector<ProfileSection>& sections,
                                         std::string_view name);
const ProfileEntry* FindProfileEntry(const ProfileSection& section, std::string_view key);
