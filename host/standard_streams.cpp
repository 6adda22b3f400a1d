/*
 * Reads and writes the standard descriptors through stream buffers that keep failures visible.
 * Input polls its descriptor together with the cancel wake, so a requested cancel ends the wait
 * and fails the stream. Output gathers in a buffer until it fills, is flushed or is destroyed, and
 * the first write error sticks. StandardStreams makes each stream on first use; OutputFailure
 * flushes before it judges, so text still buffered counts too.
 */
#include "host/standard_streams.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ios>

#include "runtime/windows/cancel.h"

namespace veldrin_host {
namespace {

// A pipe that never ends must not outlast a signal or --timeout; false once
// a cancel is requested.
bool AwaitReadable(int descriptor) {
  const int cancel = cwrun::CancelWakeDescriptor();
  for (;;) {
    if (cwrun::CancelRequested()) return false;
    pollfd ready[2] = {{descriptor, POLLIN, 0}, {cancel, POLLIN, 0}};
    const int polled = ::poll(ready, 2, -1);
    if (cwrun::CancelRequested()) return false;
    // Events other than POLLIN count as well: a closed pipe may report only POLLHUP, and the read
    // must then run to find the end.
    if (polled > 0 && ready[0].revents != 0) return true;
    if (polled < 0 && errno != EINTR) return true;  // the read says what is wrong
    char stale[64];  // a wake left from a cancel that was cleared since
    if (polled > 0 && ::read(cancel, stale, sizeof stale) < 0) {
    }
  }
}

}  // namespace

void HoldClosedStandardDescriptors() {
  // Going upwards matters, as open takes the lowest free number: with 0 and 2 closed, the first
  // open gives 0 and the next gives 2, so neither needs dup2.
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (opened < 0 || opened == descriptor) continue;
    ::dup2(opened, descriptor);
    ::close(opened);
  }
}

DescriptorInput::int_type DescriptorInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  ssize_t count = 0;
  do {
    if (!AwaitReadable(descriptor_)) throw std::ios_base::failure("cancelled");
    count = ::read(descriptor_, buffer_, sizeof buffer_);
  } while (count < 0 && (errno == EINTR || errno == EAGAIN));
  // The stream turns an exception from its buffer into bad().
  if (count < 0) throw std::ios_base::failure(std::strerror(errno));
  if (count == 0) return traits_type::eof();
  setg(buffer_, buffer_, buffer_ + count);
  return traits_type::to_int_type(*gptr());
}

DescriptorOutput::DescriptorOutput(int descriptor) : descriptor_(descriptor) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

DescriptorOutput::~DescriptorOutput() { Drain(); }

bool DescriptorOutput::Drain() {
  const char* next = pbase();
  while (error_ == 0 && next < pptr()) {
    const ssize_t count = ::write(descriptor_, next, static_cast<size_t>(pptr() - next));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // A write that returns 0 sets no errno, so EIO is recorded to keep the failure from reading
      // as none.
      error_ = count < 0 ? errno : EIO;
      break;
    }
    // A write may take only part: if 1000 of 4096 bytes went out, the next pass offers 3096.
    next += count;
  }
  // What could not be written is dropped: a later write must not come out first.
  setp(buffer_, buffer_ + sizeof buffer_);
  return error_ == 0;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  // Called with end of file there is no character to store, and not_eof reports that the drain
  // worked.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int DescriptorOutput::sync() { return Drain() ? 0 : -1; }

std::string OutputFailure(std::ostream& out) {
  out.flush();
  if (out) return {};
  if (const auto* descriptor = dynamic_cast<const DescriptorOutput*>(out.rdbuf());
      descriptor != nullptr && descriptor->Error() != 0) {
    return std::strerror(descriptor->Error());
  }
  return "the output failed";
}

// The buffer member is declared before the stream, so it is built first and destroyed last.
StandardStreams::Input::Input() : buffer(STDIN_FILENO), stream(&buffer) {}

StandardStreams::Output::Output(int descriptor) : buffer(descriptor), stream(&buffer) {}

std::istream& StandardStreams::In() {
  if (!in_) in_.emplace();
  return in_->stream;
}

std::ostream& StandardStreams::Out() {
  if (!out_) out_.emplace(STDOUT_FILENO);
  return out_->stream;
}

std::ostream& StandardStreams::Err() {
  if (!err_) err_.emplace(STDERR_FILENO);
  return err_->stream;
}

void StandardStreams::FlushOut() {
  if (out_) out_->stream.flush();
}

// An output that was never used has lost nothing, so it is not created just to ask.
std::string StandardStreams::OutFailure() { return out_ ? OutputFailure(out_->stream) : std::string(); }

}  // namespace veldrin_host
