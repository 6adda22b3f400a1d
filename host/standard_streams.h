#pragma once
// The command's standard input and output as streams that notice a failed
// read or write, which std::cin and std::cout let pass as an end of input or
// lose at exit.
#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

namespace veldrin_host {

// A descriptor among 0, 1 and 2 that is closed is opened on /dev/null the
// wrong way round: it stays unusable, as the user left it, and no file the
// command opens later can take its number and receive the date.
void HoldClosedStandardDescriptors();

// Reads a descriptor; a read error surfaces as the stream's bad(), not as the end.
class DescriptorInput : public std::streambuf {
 public:
  explicit DescriptorInput(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type underflow() override;

 private:
  int descriptor_;
  char buffer_[4096];
};

// Writes a descriptor; the first write error fails the stream and is kept.
class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int descriptor);
  ~DescriptorOutput() override;
  int Error() const { return error_; }  // errno of the first failed write, 0 for none

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Drain();
  int descriptor_;
  int error_ = 0;
  char buffer_[4096];
};

// Standard input, output and error, each made when it is first used: a
// stream, or even its buffer, builds the C++ locale with all its facets, which
// costs a dialog on the screen half a megabyte before its first frame.
class StandardStreams {
 public:
  std::istream& In();
  std::ostream& Out();
  std::ostream& Err();
  void FlushOut();  // only when something was written
  // Why standard output cannot take what was written to it, or empty.
  std::string OutFailure();

 private:
  struct Input {
    Input();
    DescriptorInput buffer;
    std::istream stream;
  };
  struct Output {
    explicit Output(int descriptor);
    DescriptorOutput buffer;
    std::ostream stream;
  };
  std::optional<Input> in_;
  std::optional<Output> out_;
  std::optional<Output> err_;
};

// Why the stream cannot take output (strerror of a DescriptorOutput's error),
// or empty while it can. Flushes it first.
std::string OutputFailure(std::ostream& out);

}  // namespace veldrin_host
