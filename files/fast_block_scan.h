// What the reader needs to know of sixteen bytes at once: which are lead
// bytes, which end a line or need replacing (NUL, CR, LF), and which are
// tabs. Bit i of each mask stands for byte i.
#pragma once

#include <cstdint>

#include "document/fast_sjis_bits.h"

struct BlockMasks {
  unsigned lead;
  unsigned ends;
  unsigned tabs;
};

constexpr unsigned kBlockBytes = 16;

// Two words at a time; the same answers as ScanBlock on any machine.
inline BlockMasks ScanBlockPortable(const unsigned char* p) {
  using namespace sjis_bits;
  BlockMasks masks{0, 0, 0};
  for (unsigned half = 0; half < 2; ++half) {
    const uint64_t word = LoadWord(p + 8 * half);
    const unsigned shift = 8 * half;
    masks.lead |= LeadMask(word) << shift;
    if (AnyZeroByte(word) || AnyByteEquals(word, '\r') || AnyByteEquals(word, '\n')) {
      masks.ends |= GatherHighs(ZeroByteHighs(word) | ZeroByteHighs(word ^ (kOnes * '\r')) |
                                ZeroByteHighs(word ^ (kOnes * '\n')))
                    << shift;
    }
    if (AnyByteEquals(word, '\t')) masks.tabs |= BytesEqualMask(word, '\t') << shift;
  }
  return masks;
}

inline BlockMasks ScanBlock(const unsigned char* p) {
#ifdef RUVO_SJIS_SSE2
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Lead bytes 0x81-0x9F and 0xE0-0xFC, XORed with 0x20, are 0xA1-0xDC: as
  // signed bytes, -95 to -36.
  const __m128i folded = _mm_xor_si128(bytes, _mm_set1_epi8(0x20));
  const __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8(-96)),
                                     _mm_cmplt_epi8(folded, _mm_set1_epi8(-35)));
  const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()),
                                    _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                                 _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
  const __m128i tabs = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'));
  return {static_cast<unsigned>(_mm_movemask_epi8(lead)), static_cast<unsigned>(_mm_movemask_epi8(ends)),
          static_cast<unsigned>(_mm_movemask_epi8(tabs))};
#else
  return ScanBlockPortable(p);
#endif
}
