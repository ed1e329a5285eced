/*
 * Works out which bytes a match of a pattern can begin with, and which two-byte characters, by a
 * recursive descent over the pattern. Alternatives are split into sequences, sequences into atoms
 * with their repeats, and a group leads back to alternatives. All of them advance one shared
 * Parser, and a First carries each part's result upwards. The set may hold too much but must not
 * miss a possible beginning, so a construct that is not read sets failed and the whole answer is
 * given up.
 */
#include "search/regex_first_bytes.h"

#include <cstring>

namespace {

inline bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

struct Parser {
  const unsigned char* p;
  uint32_t length;
  uint32_t at = 0;
  bool fold;
  bool failed = false;

  bool AtEnd() const { return at >= length; }
  // Gives 0 past the end, so a comparison with a pattern character simply fails there and needs no
  // check of its own.
  unsigned char Peek(uint32_t ahead = 0) const { return at + ahead < length ? p[at + ahead] : 0; }
};

struct First {
  RegexFirstSet set;
  // True when the part can match without consuming anything, so that what follows it can also
  // begin the match.
  bool canBeEmpty = false;
};

// A character by its code: a single byte (both cases when folding) or a pair.
void AddChar(First* first, unsigned code, bool fold) {
  if (code >= 0x100) {
    // The code 0x8260 sets the byte 0x82 and the pair 0x8260.
    first->set.bytes.set(code >> 8);
    first->set.pairs.set(code);
    return;
  }
  first->set.bytes.set(code);
  if (fold && code >= 'a' && code <= 'z') first->set.bytes.set(code - 0x20);
  if (fold && code >= 'A' && code <= 'Z') first->set.bytes.set(code + 0x20);
}

// A character of the pattern as its code: one byte, or lead and trail.
bool ReadChar(Parser* ps, unsigned* code, unsigned char* first) {
  if (ps->AtEnd()) return false;
  unsigned char b = ps->Peek();
  if (IsLead(b)) {
    // A lead byte at the very end has no trail byte, so it is no character.
    if (ps->at + 1 >= ps->length) return false;
    *code = b << 8 | ps->Peek(1);
    *first = b;
    ps->at += 2;
    return true;
  }
  *code = b;
  *first = b;
  ps->at += 1;
  return true;
}

// Escapes that stand for one plain character.
bool IsPlainEscape(unsigned char b) { return std::strchr(".\\*+?()[]{}|^$-/ ", b) != nullptr && b != 0; }

// [...] of listed characters and ranges; a negated class or any class escape fails.
First ParseClass(Parser* ps) {
  First first;
  ++ps->at;  // [
  if (ps->Peek() == '^' || ps->Peek() == '[' || ps->Peek() == ']') {
    ps->failed = true;
    return first;
  }
  bool any = false;
  auto fail = [ps, &first] {
    ps->failed = true;
    return first;
  };
  while (!ps->AtEnd() && ps->Peek() != ']') {
    unsigned code = 0;
    unsigned char lead = 0;
    if (ps->Peek() == '\\') {
      ++ps->at;
      if (ps->AtEnd() || !IsPlainEscape(ps->Peek())) return fail();
    } else if (ps->Peek() == '&' || ps->Peek() == '[') {
      return fail();  // intersections and nested classes are not read
    }
    if (!ReadChar(ps, &code, &lead)) return fail();
    any = true;
    // A hyphen right before the closing bracket is a plain character: [a-] lists a and the hyphen,
    // while [a-c] adds a, b and c.
    if (ps->Peek() == '-' && ps->Peek(1) != ']' && ps->at + 1 < ps->length) {
      ++ps->at;
      unsigned last = 0;
      unsigned char lastLead = 0;
      if (ps->Peek() == '\\' || ps->Peek() == '[' || !ReadChar(ps, &last, &lastLead) || last < code) return fail();
      if (code < 0x100 && last >= 0x100) return fail();  // from single bytes into pairs: not read
      // Between two pairs this also sets codes that are no character, which only makes the set
      // larger.
      for (unsigned c = code; c <= last; ++c) AddChar(&first, c, ps->fold);
      continue;
    }
    AddChar(&first, code, ps->fold);
  }
  if (ps->AtEnd() || !any) return fail();
  ++ps->at;
  return first;
}

First ParseAlternatives(Parser* ps);

// One atom: a character, a class, a group or a zero-width anchor (which
// consumes nothing, so it counts as empty).
First ParseAtom(Parser* ps) {
  First first;
  unsigned char b = ps->Peek();
  if (b == '^' || b == '$') {
    ++ps->at;
    first.canBeEmpty = true;
    return first;
  }
  if (b == '[') return ParseClass(ps);
  if (b == '(') {
    ++ps->at;
    if (ps->Peek() == '?') {
      if (ps->Peek(1) == ':') {
        ps->at += 2;
      } else if (ps->Peek(1) == '<' && ps->Peek(2) != '=' && ps->Peek(2) != '!') {
        ps->at += 2;
        while (!ps->AtEnd() && ps->Peek() != '>') ++ps->at;
        if (ps->AtEnd()) {
          ps->failed = true;
          return first;
        }
        ++ps->at;
      } else {
        ps->failed = true;  // options, look-arounds and the rest are not read
        return first;
      }
    }
    first = ParseAlternatives(ps);
    // The alternatives stop at a closing parenthesis or at the end, where Peek gives 0, so an
    // unclosed group fails.
    if (ps->Peek() != ')') ps->failed = true;
    ++ps->at;
    return first;
  }
  if (b == '.' || b == ')' || b == '|' || b == '*' || b == '+' || b == '?' || b == '{' || b == ']' || b == '}') {
    ps->failed = true;
    return first;
  }
  if (b == '\\') {
    unsigned char next = ps->Peek(1);
    if (next == 'b' || next == 'B') {
      ps->at += 2;
      first.canBeEmpty = true;
      return first;
    }
    if (!IsPlainEscape(next)) {
      ps->failed = true;
      return first;
    }
    // Only the backslash is passed; the character after it is read below like any other.
    ++ps->at;
  }
  unsigned code = 0;
  unsigned char lead = 0;
  if (!ReadChar(ps, &code, &lead)) {
    ps->failed = true;
    return first;
  }
  AddChar(&first, code, ps->fold);
  return first;
}

// Repeats after an atom: whether the atom may then be absent.
bool ParseRepeats(Parser* ps, bool canBeEmpty) {
  // Suffixes can follow one another. In a+? the question mark is taken as "may be absent", which
  // at worst widens the set.
  for (;;) {
    unsigned char b = ps->Peek();
    if (b == '*' || b == '?') {
      canBeEmpty = true;
      ++ps->at;
    } else if (b == '+') {
      ++ps->at;
    } else if (b == '{') {
      uint32_t start = ++ps->at;
      while (!ps->AtEnd() && ps->Peek() >= '0' && ps->Peek() <= '9') ++ps->at;
      if (ps->at == start || (ps->Peek() != ',' && ps->Peek() != '}')) {
        ps->failed = true;  // {,n} and the rest are not read
        return canBeEmpty;
      }
      bool zero = true;
      // Only the lower bound decides whether the atom can be absent: {0,3} allows it, {2} and {10}
      // do not. The upper bound is skipped unread.
      for (uint32_t i = start; i < ps->at; ++i) zero = zero && ps->p[i] == '0';
      if (zero) canBeEmpty = true;
      while (!ps->AtEnd() && ps->Peek() != '}') ++ps->at;
      if (ps->AtEnd()) {
        ps->failed = true;
        return canBeEmpty;
      }
      ++ps->at;
    } else {
      return canBeEmpty;
    }
  }
}

First ParseSequence(Parser* ps) {
  First first;
  first.canBeEmpty = true;
  while (!ps->failed && !ps->AtEnd() && ps->Peek() != '|' && ps->Peek() != ')') {
    First atom = ParseAtom(ps);
    if (ps->failed) break;
    atom.canBeEmpty = ParseRepeats(ps, atom.canBeEmpty);
    // In a*bc, a is added and may be absent, so b is added too; b must be there, so c adds
    // nothing. The rest is still parsed, to reach the end and to notice what is not read.
    if (first.canBeEmpty) {
      first.set.bytes |= atom.set.bytes;
      first.set.pairs |= atom.set.pairs;
      first.canBeEmpty = atom.canBeEmpty;
    }
  }
  return first;
}

First ParseAlternatives(Parser* ps) {
  First all = ParseSequence(ps);
  while (!ps->failed && ps->Peek() == '|') {
    ++ps->at;
    First next = ParseSequence(ps);
    all.set.bytes |= next.set.bytes;
    all.set.pairs |= next.set.pairs;
    // One branch that can be empty makes the whole choice so, as in a|b*.
    all.canBeEmpty = all.canBeEmpty || next.canBeEmpty;
  }
  return all;
}

}  // namespace

// Returns false, leaving *set as it was, when the beginnings cannot be told. The caller must then
// assume that a match can begin anywhere.
bool RegexFirstChars(const char* pattern, uint32_t length, bool fold, RegexFirstSet* set) {
  Parser ps{reinterpret_cast<const unsigned char*>(pattern), length, 0, fold, false};
  First first = ParseAlternatives(&ps);
  // Input left over means a closing parenthesis without its opening one. A pattern that can match
  // nothing has no required first byte.
  if (ps.failed || !ps.AtEnd() || first.canBeEmpty || first.set.bytes.none()) return false;
  *set = first.set;
  return true;
}
