// The INI reader on a fuzzed file. The same entries are looked up under
// different cases, which must not change the answer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/ini.h"

namespace {

std::string gPath;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_ini: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* directory = std::getenv("TMPDIR");
  gPath = std::string(directory && *directory ? directory : "/tmp") + "/fuzz_ini." +
          std::to_string(getpid()) + ".ini";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(gPath.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  const std::string sDate = cwrun::ReadIniEntry("Intl", "sDate", "?", gPath);
  const std::string iDate = cwrun::ReadIniEntry("Intl", "iDate", "?", gPath);
  Check(cwrun::ReadIniEntry("INTL", "SDATE", "?", gPath) == sDate, "section or entry matched with regard to case");
  Check(cwrun::ReadIniEntry("intl", "Idate", "?", gPath) == iDate, "section or entry matched with regard to case");
  (void)cwrun::ReadIniEntry("", "", "", gPath);
  (void)cwrun::ReadIniEntry("windows", "device", "", gPath);
  std::remove(gPath.c_str());
  return 0;
}
