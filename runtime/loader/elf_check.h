#pragma once
// A file handed to the system loader is checked first: the loader maps a
// shared object's segments as the file's headers say and reads its dynamic
// section, string table and hash tables before any of the library's code
// runs. A truncated file ends the process with SIGBUS there, and an address
// or offset that points anywhere with SIGSEGV.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "runtime/base/result.h"

namespace cwrun {

// Reads `length` bytes at `offset` of the file being checked; false when
// they cannot all be read.
using ReadFileBytes = std::function<bool(uint64_t offset, void* into, size_t length)>;

// Success when the file of `fileSize` bytes is a whole shared object for this
// machine: its headers, every loadable segment and everything the system
// loader reads through its dynamic section lie inside the file and inside the
// segment they belong to. The reason names what is wrong, without the path;
// offsets, addresses and sizes are written in hexadecimal.
Status CheckSharedObject(uint64_t fileSize, const ReadFileBytes& read);
Status CheckSharedObject(std::span<const uint8_t> bytes);
// The same for an open regular file, read through the descriptor.
Status CheckSharedObjectFile(int descriptor);
// Opens `path` and checks it; the loader itself checks the descriptor it loads.
Status CheckSharedObject(const std::string& path);

}  // namespace cwrun
