#pragma once
// The services a library calls while it is loaded and started.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/loader/module_header.h"
#include "runtime/loader/selectors.h"

namespace cwrun {

constexpr int32_t kRuntimeVersion = 0x0101;

// Nonzero on success. Only version 0x0101 with no flags is known.
int32_t AttachRuntime(int32_t version, int32_t limit, int32_t flags);

// Follows the registration record (42 bytes) to its module-initialiser list and
// remembers the initialisers it names for the instance. Nonzero on success; a
// malformed record is refused with 0 and LastRegistrationError() says why.
int32_t RegisterModule(FarPointer registrationRecord, uint16_t instance);
void RuntimeModuleInit();

// For the loader: what RegisterModule found for an instance (empty when it
// refused or was never called), and forgetting it when the module goes.
std::vector<ModuleInitialiserFunction> RegisteredInitialisers(uint16_t instance);
void ForgetRegistration(uint16_t instance);
const std::string& LastRegistrationError();
const std::string& LastAttachRefusal();  // empty when the last attach succeeded

// How often the library called each set-up service, so that the loader can
// tell which of them made its entry fail.
struct SetupCounts {
  int attach = 0;
  int registerModule = 0;
  int moduleInit = 0;
};
SetupCounts SetupCallCounts();

}  // namespace cwrun
