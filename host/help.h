/*
 * Declares the texts the host prints for --help and --version.
 */
#pragma once
#include <string>

namespace veldrin_host {

std::string HelpText();
std::string VersionText();

}  // namespace veldrin_host
