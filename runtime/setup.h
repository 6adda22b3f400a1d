#pragma once
// The services a library calls while it is loaded and started.
#include <cstdint>

#include "runtime/selectors.h"

namespace cwrun {

int32_t AttachRuntime(int32_t version, int32_t limit, int32_t flags);  // nonzero on success
int32_t RegisterModule(FarPointer registrationRecord, uint16_t instance);
void RuntimeModuleInit();

// Test hooks: refuse the next attaches; count what the library called.
void SetAttachRefused(bool refused);
struct SetupCounts {
  int attach = 0;
  int registerModule = 0;
  int moduleInit = 0;
};
SetupCounts SetupCallCounts();
void ResetSetupCallCounts();

}  // namespace cwrun
