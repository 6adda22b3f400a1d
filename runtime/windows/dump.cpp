// The one-line JSON state of a window, for scripts and tests.
#include "runtime/windows/dump.h"

#include "runtime/base/window_text.h"
#include "runtime/base/hex.h"
#include "runtime/base/text.h"

namespace cwrun {
namespace {

void AppendString(std::string& out, std::string_view text) {
  const std::string utf8 = WindowTextToUtf8(text);
  out.push_back('"');
  for (const char c : utf8) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test for control
    // characters below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\u" + HexDigits(byte, 4);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::BoundText: return "bound text";
    case ControlKind::Text: return "text";
    case ControlKind::Image: return "image";
    case ControlKind::Region: return "region";
    case ControlKind::Box: return "box";
    case ControlKind::Ellipse: return "ellipse";
    case ControlKind::Button: return "button";
    case ControlKind::Group: return "group";
    case ControlKind::Spin: return "spin";
  }
  return "unknown";
}

// The last character decides the comma: none straight after '{', one after any finished value. So
// "{" grows to {"title": and the next member starts with ,"status":. The text must not be empty,
// since back() needs a character, and the name goes in unescaped.
void AppendMember(std::string& out, std::string_view name) {
  if (out.back() != '{') out.push_back(',');
  out.push_back('"');
  out += name;
  out += "\":";
}

void AppendNumber(std::string& out, std::string_view name, int64_t value) {
  AppendMember(out, name);
  out += std::to_string(value);
}

void AppendBool(std::string& out, std::string_view name, bool value) {
  AppendMember(out, name);
  out += value ? "true" : "false";
}

void AppendControl(std::string& out, const Control& control) {
  out.push_back('{');
  AppendNumber(out, "n", control.number);
  AppendMember(out, "kind");
  out.push_back('"');
  // Needs no escaping as long as the names in KindName hold no quote, backslash or control
  // character.
  out += KindName(control.kind);
  out.push_back('"');
  AppendBool(out, "visible", control.visible);
  AppendBool(out, "enabled", control.enabled);
  AppendNumber(out, "x", control.x);
  AppendNumber(out, "y", control.y);
  AppendNumber(out, "w", control.width);
  AppendNumber(out, "h", control.height);
  AppendMember(out, "text");
  AppendString(out, TrimTrailing(ShownText(control)));
  AppendNumber(out, "colour", control.textColour);
  AppendNumber(out, "mark", control.markColour);
  out.push_back('}');
}

}  // namespace

std::string DumpWindow(const Window& window) {
  std::string out = "{";
  AppendMember(out, "title");
  // A window without a title gives null, which readers can tell from an empty title, "".
  if (window.title)
    AppendString(out, *window.title);
  else
    out += "null";
  AppendMember(out, "status");
  AppendString(out, window.status);
  AppendNumber(out, "focus", window.focus);
  AppendMember(out, "controls");
  out.push_back('[');
  // Elements are separated here by index, because AppendMember only handles commas inside an
  // object; each control opens its own '{', so its first member gets none. A window without
  // controls gives an empty array.
  for (size_t i = 0; i < window.controls.size(); ++i) {
    if (i > 0) out.push_back(',');
    AppendControl(out, window.controls[i]);
  }
  out += "]}";
  return out;
}

}  // namespace cwrun
