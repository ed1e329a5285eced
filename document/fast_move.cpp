#include "document/fast_move.h"

#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Below this one core moves the bytes about as fast, and a shared machine may
// keep the other threads waiting.
constexpr size_t kSlicedFrom = 32u << 20;
constexpr size_t kMostSlices = 4;

// Moves in slices on threads of their own. Slices overlap their neighbours
// only within `shift` bytes of their edges: those bytes are saved before any
// slice moves, and each slice puts its saved bytes in place once its own move
// has read them.
void MoveSliced(char* dst, const char* src, size_t n, size_t slices) {
  const size_t shift = dst > src ? static_cast<size_t>(dst - src) : static_cast<size_t>(src - dst);
  const bool up = dst > src;
  const size_t size = n / slices;
  // Slice k covers [k * size, its end) of the n bytes; the last takes the rest.
  auto startOf = [&](size_t k) { return k * size; };
  auto endOf = [&](size_t k) { return k + 1 == slices ? n : (k + 1) * size; };
  // Moving up, a slice's first `shift` bytes are overwritten by the slice
  // below; moving down, its last by the slice above.
  std::vector<char> saved;
  try {
    saved.resize(shift * slices);
  } catch (const std::bad_alloc&) {
    // No room to save the edges: one plain move needs none.
    std::memmove(dst, src, n);
    return;
  }
  for (size_t k = 0; k < slices; ++k) {
    const size_t at = up ? startOf(k) : endOf(k) - shift;
    std::memcpy(saved.data() + k * shift, src + at, shift);
  }
  auto move = [&](size_t k) {
    const size_t start = startOf(k);
    const size_t end = endOf(k);
    const bool edge = up ? k == 0 : k + 1 == slices;  // no neighbour writes there
    if (edge) {
      std::memmove(dst + start, src + start, end - start);
      return;
    }
    if (up) {
      std::memmove(dst + start + shift, src + start + shift, end - start - shift);
      std::memcpy(dst + start, saved.data() + k * shift, shift);
    } else {
      std::memmove(dst + start, src + start, end - start - shift);
      std::memcpy(dst + end - shift, saved.data() + k * shift, shift);
    }
  };
  // A slice's move reads only bytes no other slice writes, so a slice whose
  // thread could not be had is simply moved here.
  std::vector<std::thread> threads;
  try {
    for (size_t k = 1; k < slices; ++k) threads.emplace_back(move, k);
  } catch (const std::system_error&) {
  }
  for (size_t k = threads.size() + 1; k < slices; ++k) move(k);
  move(0);
  for (std::thread& t : threads) t.join();
}

}  // namespace

void MoveBytes(char* dst, const char* src, size_t n) {
  if (dst == src || n == 0) return;
  size_t slices = std::thread::hardware_concurrency();
  if (slices > kMostSlices) slices = kMostSlices;
  const size_t shift = dst > src ? static_cast<size_t>(dst - src) : static_cast<size_t>(src - dst);
  // Each slice must be longer than the shift, by far, for the slicing to pay.
  if (n < kSlicedFrom || slices < 2 || shift == 0 || shift > n / slices / 4) {
    std::memmove(dst, src, n);
    return;
  }
  MoveSliced(dst, src, n, slices);
}
