// The INI reader on fuzzed file contents. Lookups go through the reader of a
// file's text; one goes through the file itself and must agree with it. The
// same entries under different cases must give the same answer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/services/ini.h"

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
  // An exact-size copy, so that any read past the end is caught.
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::string_view text(content);

  const std::optional<std::string> sDate = cwrun::FindIniEntry(text, "Intl", "sDate");
  const std::optional<std::string> iDate = cwrun::FindIniEntry(text, "Intl", "iDate");
  Check(cwrun::FindIniEntry(text, "INTL", "SDATE") == sDate, "section or entry matched with regard to case");
  Check(cwrun::FindIniEntry(text, " intl ", "Idate") == iDate, "section or entry matched with regard to case");
  (void)cwrun::FindIniEntry(text, "", "");
  (void)cwrun::FindIniEntry(text, "windows", "device");
  (void)cwrun::FindIniEntry(text, "[Intl]", "sDate=");

  std::FILE* file = std::fopen(gPath.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  const std::string fromFile = cwrun::ReadIniEntry("Intl", "sDate", "\x01", gPath);
  Check(fromFile == sDate.value_or("\x01"), "the file and its text give different values");
  std::remove(gPath.c_str());
  return 0;
}
