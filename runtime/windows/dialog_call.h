#pragma once
// What every exported dialog procedure does around its own work: one dialog
// at a time in the process, a reason for every 0 the user did not choose,
// and no exception out through the C boundary.
#include <cstdint>
#include <string>
#include <string_view>

namespace cwrun {

// The reason the last call on this thread returned without the user's choice;
// empty after a call that the user ended.
const std::string& CallError();
// Keeps the first reason of the current call; later ones follow from it.
void SetCallError(std::string_view reason) noexcept;
void ClearCallError() noexcept;

// The runtime serves one dialog at a time. A call on the thread that has one
// open (a callback opening another dialog) nests; a call from another thread
// is refused at once.
class DialogAdmission {
 public:
  DialogAdmission();
  ~DialogAdmission();
  DialogAdmission(const DialogAdmission&) = delete;
  DialogAdmission& operator=(const DialogAdmission&) = delete;
  bool Admitted() const { return admitted_; }

 private:
  bool admitted_ = false;
};

// What a dialog call settles before its window opens (the names it shows);
// false with the call's reason set when it cannot run.
bool PrepareDialogCall();

inline constexpr const char* kAnotherThreadsDialog = "another dialog is open on another thread";

// What a C caller is told of the exception being handled; call it only
// inside a catch block.
const char* DescribeCurrentException() noexcept;

// Runs one dialog procedure for a C caller: 0 with a reason when it cannot run.
template <class Procedure>
int32_t RunDialogCall(Procedure&& procedure) noexcept {
  try {
    DialogAdmission admission;
    if (!admission.Admitted()) {
      SetCallError(kAnotherThreadsDialog);
      return 0;
    }
    if (!PrepareDialogCall()) return 0;
    return procedure();
  } catch (...) {
    SetCallError(DescribeCurrentException());
  }
  return 0;
}

}  // namespace cwrun
