#pragma once
// The library's windows as readable tables; the build writes them in their
// stored form.
#include "frame/definition.h"

namespace veldrin {

cwrun::DefinitionBlock CalendarWindowBlock();  // CALWINDOW
cwrun::DefinitionBlock RegionalWindowBlock();  // LABEL

}  // namespace veldrin
