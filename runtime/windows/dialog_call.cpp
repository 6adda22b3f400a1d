/*
 * Admits one thread at a time to dialog work through a process-wide mutex and keeps a failure
 * reason per thread. The outermost admission empties the reason, and the first failure recorded
 * after that stays, nested calls included.
 */
#include "runtime/windows/dialog_call.h"

#include <exception>
#include <mutex>
#include <new>
#include <stdexcept>

#include "runtime/services/names.h"

namespace cwrun {
namespace {

std::recursive_mutex gDialogs;
thread_local std::string tCallError;
thread_local int tOpenCalls = 0;

}  // namespace

const std::string& CallError() { return tCallError; }

void SetCallError(std::string_view reason) noexcept {
  if (!tCallError.empty()) return;
  try {
    tCallError = reason;
  } catch (...) {
    tCallError = "out of memory";  // fits without allocating
  }
}

void ClearCallError() noexcept { tCallError.clear(); }

const char* DescribeCurrentException() noexcept {
  try {
    // Rethrows the exception being handled so that its type picks the text; with none in flight
    // this would end the process.
    throw;
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::length_error&) {
    return "a text is longer than the dialog can hold";
  } catch (const std::exception& failure) {
    // This text belongs to the exception, so callers must copy it before their catch block ends.
    return failure.what();
  } catch (...) {
    return "unexpected failure";
  }
}

bool PrepareDialogCall() {
  const Status names = ApplyNamesSetting();
  if (!names) SetCallError(names.Reason());
  return names.Ok();
}

DialogAdmission::DialogAdmission() {
  admitted_ = gDialogs.try_lock();
  if (!admitted_) return;
  // A nested call's reason belongs to the outer call, which starts empty.
  if (tOpenCalls++ == 0) ClearCallError();
}

DialogAdmission::~DialogAdmission() {
  if (!admitted_) return;
  --tOpenCalls;
  gDialogs.unlock();
}

}  // namespace cwrun
