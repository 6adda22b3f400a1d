#pragma once
// The last text a dialog handed over, kept for the host.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cwrun {

void HandOverText(std::string_view text);
std::optional<std::string> LastHandedOverText();
void ClearHandedOverText();
void SetHandOverCallback(std::function<void(std::string_view)> callback);

}  // namespace cwrun
