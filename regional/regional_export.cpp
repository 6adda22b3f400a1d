// The exported entry of CALENDAR1.
#include "include/veldrin/veldrin.h"
#include "regional/regional_call.h"
#include "runtime/windows/dialog_call.h"

extern "C" __attribute__((visibility("default"))) int32_t CALENDAR1(int32_t start_date) {
  // start_date is captured by reference, so the lambda must finish before this function returns.
  return cwrun::RunDialogCall([&] { return veldrin::Calendar1(start_date); });
}
