// CP932 text to and from UTF-8 (glibc iconv). Nothing is changed silently: the strict
// forms fail and say where; the lossy forms mark what they replaced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp932_bytes.h"

struct Cp932Span {
  size_t offset;  // into the input
  size_t length;  // input bytes concerned
};

// Fails at the first byte sequence that is not CP932; *badOffset (when given) is its
// offset. *out is complete only on success.
bool Cp932ToUtf8(std::string_view cp932, std::string* out, size_t* badOffset = nullptr);
// Every byte that does not start a CP932 character becomes U+FFFD (one per byte) and is
// listed in *bad. For drawing: the document's bytes stay as they are.
std::string Cp932ToUtf8Lossy(std::string_view cp932, std::vector<Cp932Span>* bad = nullptr);

// Fails at the first character with no CP932 code, or at bytes that are not UTF-8;
// *badOffset is its offset. Characters other programs often write for a CP932 code
// (U+301C WAVE DASH for 0x8160, U+2212 MINUS SIGN for 0x817C and the like) take
// that code.
bool Utf8ToCp932(std::string_view utf8, std::string* out, size_t* badOffset = nullptr);
// Characters with no CP932 code and bytes that are not UTF-8 become '?'; *replaced
// counts them.
std::string Utf8ToCp932Lossy(std::string_view utf8, size_t* replaced = nullptr);

// A-Z to a-z, leaving both bytes of every double-byte character alone.
std::string Cp932FoldAsciiCase(std::string_view text);
