// A growable byte buffer for the reader's unfinished line. Its blocks come from
// the document model's allocator, so a failure shows as false, not a throw.
#pragma once

#include <cstddef>

class TextFileScratch {
 public:
  TextFileScratch() = default;
  ~TextFileScratch();
  TextFileScratch(const TextFileScratch&) = delete;
  TextFileScratch& operator=(const TextFileScratch&) = delete;

  bool Append(const char* bytes, size_t length);
  void Clear() { size_ = 0; }
  const char* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};
