#pragma once
// The size a control takes when its definition leaves the width or height
// unset, from the current text measurer.
#include "runtime/windows/text_measurer.h"
#include "runtime/windows/window_model.h"

namespace cwrun {

TextExtent NaturalSize(const Window& window, const Control& control);

}  // namespace cwrun
