#include "runtime/loader/setup.h"

#include <cstdio>
#include <map>

namespace cwrun {
namespace {

constexpr uint32_t kRegistrationRecordSize = 42;
constexpr size_t kFirstEntryAt = 4;
constexpr size_t kFirstEntryAgainAt = 8;
constexpr size_t kEndMarkerAt = 12;

// The initialiser list: a 0x0000 word, entries of {0x1234, 0x05, far pointer}
// and the end marker 0xFFFF.
constexpr uint16_t kListLead = 0x0000;
constexpr uint16_t kEntryTag = 0x1234;
constexpr uint8_t kEntryKind = 0x05;
constexpr uint16_t kEndMarker = 0xFFFF;
constexpr uint16_t kEntrySize = 7;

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

std::string Hex(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

uint16_t Word(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

Result<ModuleInitialiserFunction> InitialiserOf(FarPointer pointer) {
  const std::optional<Segment> segment = SegmentOf(pointer.selector);
  if (!segment || segment->kind != SegmentKind::kCode) return Failure("an initialiser entry points outside code");
  if (pointer.offset != 0) return Failure("an initialiser entry points into the middle of code");
  return reinterpret_cast<ModuleInitialiserFunction>(segment->base);
}

Result<std::vector<ModuleInitialiserFunction>> ReadRegistration(FarPointer record) {
  auto recordBytes = Resolve(record, kRegistrationRecordSize);
  if (!recordBytes) return Failure("registration record: " + recordBytes.Reason());
  const std::span<const uint8_t> bytes = recordBytes.Value();
  const FarPointer first = *ReadFarPointer(bytes, kFirstEntryAt);
  const FarPointer end = *ReadFarPointer(bytes, kEndMarkerAt);
  if (*ReadFarPointer(bytes, kFirstEntryAgainAt) != first)
    return Failure("the registration record names two different initialiser lists");
  if (end.selector != first.selector || end.offset < first.offset || first.offset < 2)
    return Failure("the initialiser list's end marker is not after its first entry");
  const uint32_t entryBytes = end.offset - first.offset;
  if (entryBytes == 0 || entryBytes % kEntrySize != 0)
    return Failure("the initialiser list does not hold whole entries");

  // From the lead word to the end marker inclusive.
  auto listBytes = Resolve(FarPointer{static_cast<uint16_t>(first.offset - 2), first.selector}, entryBytes + 4);
  if (!listBytes) return Failure("initialiser list: " + listBytes.Reason());
  const std::span<const uint8_t> list = listBytes.Value();
  if (Word(list, 0) != kListLead) return Failure("the initialiser list does not open with 0x0000");
  if (Word(list, list.size() - 2) != kEndMarker) return Failure("the initialiser list's end marker is not 0xFFFF");

  std::vector<ModuleInitialiserFunction> initialisers;
  for (size_t at = 2; at + kEntrySize <= list.size() - 2; at += kEntrySize) {
    if (Word(list, at) != kEntryTag || list[at + 2] != kEntryKind)
      return Failure("an initialiser entry is not tagged 0x1234, 0x05");
    auto initialiser = InitialiserOf(*ReadFarPointer(list, at + 3));
    if (!initialiser) return Failure(initialiser.Reason());
    initialisers.push_back(initialiser.Value());
  }
  return initialisers;
}

}  // namespace

int32_t AttachRuntime(int32_t version, int32_t /*limit*/, int32_t flags) {
  SetupState& state = State();
  ++state.counts.attach;
  if (state.attachRefused) {
    state.attachRefusal = "attaching is refused for a test";
  } else if (version != kRuntimeVersion) {
    state.attachRefusal = "runtime version " + Hex(version) + " is not supported";
  } else if (flags != 0) {
    state.attachRefusal = "unknown attach flags " + Hex(flags);
  } else {
    state.attachRefusal.clear();
    return 1;
  }
  return 0;
}

int32_t RegisterModule(FarPointer registrationRecord, uint16_t instance) {
  SetupState& state = State();
  ++state.counts.registerModule;
  auto initialisers = ReadRegistration(registrationRecord);
  if (!initialisers) {
    state.registrationError = initialisers.Reason();
    state.registrations.erase(instance);
    return 0;
  }
  state.registrationError.clear();
  state.registrations[instance] = std::move(initialisers).Value();
  return 1;
}

void RuntimeModuleInit() { ++State().counts.moduleInit; }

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
void ResetSetupCallCounts() { State().counts = SetupCounts{}; }

}  // namespace cwrun
