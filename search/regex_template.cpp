/*
 * Splits a replacement text into literal and group pieces once, then joins them for each match.
 * ParseReplaceTemplate checks references against the compiled pattern; ExpandReplaceTemplate reads
 * the groups of the matcher's last match, so it runs before the next search.
 */
#include "search/regex_template.h"

namespace {

// Extends a preceding literal piece, so a\\b becomes the single piece a\b.
void AddLiteral(ReplaceTemplate* result, const char* bytes, uint32_t length) {
  if (result->pieces.empty() || result->pieces.back().group != -1) result->pieces.push_back({-1, std::string()});
  result->pieces.back().text.append(bytes, length);
}

// Three digits at most keep std::stoi in range; a longer run is looked up as a name.
bool AllDigits(const std::string& text) {
  if (text.empty() || text.size() > 3) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool ParseReplaceTemplate(const char* text, uint32_t length, const RegexMatcher& matcher, ReplaceTemplate* result,
                          std::string* badReference) {
  result->pieces.clear();
  uint32_t i = 0;
  while (i < length) {
    uint32_t n = RegexCharBytes(text, length, i);
    // A two-byte character is copied whole, and a backslash at the very end stands for itself.
    if (n == 2 || text[i] != '\\' || i + 1 >= length) {
      AddLiteral(result, text + i, n);
      i += n;
      continue;
    }
    char next = text[i + 1];
    if (next == '\\') {
      AddLiteral(result, "\\", 1);
      i += 2;
    } else if (next >= '0' && next <= '9') {
      // One digit only: \12 is group 1 followed by a literal 2.
      int group = next - '0';
      if (group > matcher.groups) {
        *badReference = std::string(text + i, 2);
        return false;
      }
      result->pieces.push_back({group, std::string()});
      i += 2;
    } else if (next == 'k' && i + 2 < length && text[i + 2] == '<') {
      // The name runs to the next '>' that is a character of its own.
      uint32_t close = i + 3;
      while (close < length && text[close] != '>') close += RegexCharBytes(text, length, close);
      // Without a close or a name only the backslash becomes literal, and reading resumes at the
      // k, so \k<> comes out as typed.
      if (close >= length || close == i + 3) {
        AddLiteral(result, text + i, 1);
        ++i;
        continue;
      }
      std::string name(text + i + 3, close - (i + 3));
      if (AllDigits(name)) {
        int group = std::stoi(name);
        if (group > matcher.groups) {
          *badReference = std::string(text + i, close + 1 - i);
          return false;
        }
        result->pieces.push_back({group, std::string()});
      } else {
        if (!RegexHasName(matcher, name.data(), name.data() + name.size())) {
          *badReference = std::string(text + i, close + 1 - i);
          return false;
        }
        // Kept as a name, because which group it stands for can differ from match to match.
        result->pieces.push_back({-2, name});
      }
      i = close + 1;
    } else {
      // Steps over the backslash alone, so a double-byte character after it is still read whole.
      AddLiteral(result, text + i, 1);
      ++i;
    }
  }
  return true;
}

void ExpandReplaceTemplate(const ReplaceTemplate& replace, const RegexMatcher& matcher, const char* lineText,
                           std::string* out) {
  for (const TemplatePiece& piece : replace.pieces) {
    if (piece.group == -1) {
      out->append(piece.text);
      continue;
    }
    int group = piece.group;
    if (group == -2) group = RegexGroupOfName(matcher, piece.text.data(), piece.text.data() + piece.text.size());
    RegexSpan span = RegexGroup(matcher, group);
    if (span.begin >= 0 && span.end >= span.begin) out->append(lineText + span.begin, span.end - span.begin);
  }
}
