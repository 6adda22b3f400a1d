/*
 * Answers the set-up calls of a library and keeps their results for the loader to ask about. Calls
 * and queries share one state object: RegisterModule stores initialisers under the instance,
 * RegisteredInitialisers hands them out and ForgetRegistration drops them. The counts and the two
 * error texts belong to no instance, so they must be read before another library's calls change
 * them.
 */
#include "runtime/loader/setup.h"

#include <map>

#include "runtime/base/hex.h"
#include "runtime/loader/loader_testing.h"
#include "runtime/loader/registration_record.h"

namespace cwrun {
namespace {

struct SetupState {
  bool attachRefused = false;
  SetupCounts counts;
  std::map<uint16_t, std::vector<ModuleInitialiserFunction>> registrations;
  std::string registrationError;
  std::string attachRefusal;
};

SetupState& State() {
  static SetupState state;
  return state;
}

}  // namespace

int32_t AttachRuntime(int32_t version, int32_t /*limit*/, int32_t flags) {
  SetupState& state = State();
  // Counted before the checks, so a refused attempt shows in the counts too.
  ++state.counts.attach;
  if (state.attachRefused) {
    state.attachRefusal = "attaching is refused for a test";
  } else if (version != kRuntimeVersion) {
    state.attachRefusal = "runtime version " + Hex(static_cast<uint32_t>(version), 4) + " is not supported";
  } else if (flags != 0) {
    state.attachRefusal = "unknown attach flags " + Hex(static_cast<uint32_t>(flags), 4);
  } else {
    state.attachRefusal.clear();
    return 1;
  }
  return 0;
}

int32_t RegisterModule(FarPointer registrationRecord, uint16_t instance) {
  SetupState& state = State();
  ++state.counts.registerModule;
  auto initialisers = registration::ReadRegistration(registrationRecord);
  if (!initialisers) {
    state.registrationError = initialisers.Reason();
    // Drops what an earlier call stored, so that a reused instance number cannot pick up old
    // initialisers.
    state.registrations.erase(instance);
    return 0;
  }
  state.registrationError.clear();
  state.registrations[instance] = std::move(initialisers).Value();
  return 1;
}

void RuntimeModuleInit() { ++State().counts.moduleInit; }

// Gives a copy, which stays valid after the registration is replaced or forgotten.
std::vector<ModuleInitialiserFunction> RegisteredInitialisers(uint16_t instance) {
  const auto& registrations = State().registrations;
  const auto found = registrations.find(instance);
  return found != registrations.end() ? found->second : std::vector<ModuleInitialiserFunction>{};
}

void ForgetRegistration(uint16_t instance) { State().registrations.erase(instance); }
const std::string& LastRegistrationError() { return State().registrationError; }
const std::string& LastAttachRefusal() { return State().attachRefusal; }
void SetAttachRefused(bool refused) { State().attachRefused = refused; }
SetupCounts SetupCallCounts() { return State().counts; }
// Clears the counts alone; registrations, error texts and the refusal switch stay.
void ResetSetupCallCounts() { State().counts = SetupCounts{}; }

}  // namespace cwrun
