#pragma once
// The control numbers that script steps take, for --help, from the tables'
// own headers, so that the list cannot drift from the windows.
#include <string>

namespace veldrin_host {

std::string ControlNumbersText();

}  // namespace veldrin_host
