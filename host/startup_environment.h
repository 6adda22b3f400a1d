#pragma once
// Settings that only the command wants for the display's start-up; made
// before any thread runs, since the environment is the whole process's.
namespace veldrin_host {

void SetStartupEnvironment();

}  // namespace veldrin_host
