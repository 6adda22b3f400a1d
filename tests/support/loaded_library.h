/*
 * Ties one load of the library to a scope and gives access to its data segment. ReadLong and
 * WriteLong then read and change 32-bit values in those bytes.
 */
#pragma once
// The real library, loaded through the loader stand-in for one test and freed after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>

#include "runtime/loader/loader.h"
#include "runtime/loader/selectors.h"
#include "runtime/loader/setup.h"

namespace veldrin_test {

class LoadedLibrary {
 public:
  // A failed load leaves module_ null and keeps the reason, so check module() before calling
  // DataSegment.
  explicit LoadedLibrary(const cwrun::LoadOptions& options = {}) {
    auto loaded = cwrun::LoadModule(VELDRIN_LIBRARY_PATH, options);
    if (loaded) {
      module_ = loaded.Value();
    } else {
      reason_ = loaded.Reason();
    }
  }
  ~LoadedLibrary() {
    if (module_ != nullptr) cwrun::FreeModule(module_);
  }
  // A copy would free the same module twice.
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  cwrun::Module* module() const { return module_; }
  const std::string& reason() const { return reason_; }

  // The span views the live segment, so writes reach the library and it must not be used after the
  // module is freed.
  std::span<uint8_t> DataSegment() const {
    const auto segment = cwrun::SegmentOf(module_->dataSelector);
    return segment ? std::span<uint8_t>(segment->base, segment->size) : std::span<uint8_t>();
  }

 private:
  cwrun::Module* module_ = nullptr;
  std::string reason_;
};

// Copying the bytes allows an address of any alignment.
inline int32_t ReadLong(const void* at) {
  int32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

inline void WriteLong(void* at, int32_t value) { std::memcpy(at, &value, sizeof value); }

}  // namespace veldrin_test
