// Writes the seed blocks of the definition reader's corpus: the library's two
// windows in their stored form and a small hand-made block.
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/definitions/definition.h"
#include "resources/windows/window_tables.h"

namespace {

// Builds two windows from one object: it is filled, copied into the block, then trimmed and copied
// again. The block thus holds one window with a title, status zones and four controls, and one
// with a single control and neither of the others.
cwrun::DefinitionBlock SmallBlock() {
  cwrun::DefinitionBlock block;
  block.moduleKey = "SMALL:SEED.WIN";
  cwrun::WindowDefinition window;
  window.key = "SEED$ONE";
  window.width = 80;
  window.height = 40;
  window.title = "Seed";
  window.statusZones = {30, -1};
  window.font = cwrun::FontDefinition{.face = "Arial", .points = 9, .colour = cwrun::kNoColour, .weight = 400};

  cwrun::ControlDefinition label;
  label.kind = cwrun::ControlKind::Text;
  label.number = 1;
  label.x = 4;
  label.y = 4;
  label.text = "Hello";
  window.controls.push_back(label);

  cwrun::ControlDefinition bound;
  bound.kind = cwrun::ControlKind::BoundText;
  bound.number = 2;
  bound.x = 4;
  bound.y = 16;
  // Descriptor and picture carry the same number, 2 here and 4 in the spin below.
  bound.variable = cwrun::VariableDescriptor{cwrun::VariableType::Text, 2};
  bound.picture = "s2";
  window.controls.push_back(bound);

  cwrun::ControlDefinition spin;
  spin.kind = cwrun::ControlKind::Spin;
  spin.number = 3;
  spin.x = 40;
  spin.y = 16;
  spin.width = 30;
  spin.height = 12;
  spin.variable = cwrun::VariableDescriptor{cwrun::VariableType::Number, 4};
  spin.picture = "n4";
  spin.low = 1;
  spin.high = 9999;
  spin.step = 1;
  window.controls.push_back(spin);

  cwrun::ControlDefinition button;
  button.kind = cwrun::ControlKind::Button;
  button.number = 4;
  button.x = 4;
  button.y = 28;
  button.width = 30;
  button.height = 10;
  button.text = "OK";
  button.keyCode = 0x0D;
  button.isDefault = true;
  window.controls.push_back(button);

  // push_back copies the window, so the changes that follow reach only the second one.
  block.windows.push_back(window);
  window.key = "SEED$TWO";
  // No title at all, which is a different state from an empty title.
  window.title.reset();
  window.statusZones.clear();
  // Keeps the label and drops the other three controls; size and font stay as in the first window.
  window.controls.resize(1);
  block.windows.push_back(window);
  return block;
}

// Encodes before it opens the file, so a block that is refused leaves a file already at that path
// untouched.
bool Write(const std::string& path, const cwrun::DefinitionBlock& block) {
  auto bytes = cwrun::WriteDefinitionBlock(block);
  if (!bytes) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), bytes.Reason().c_str());
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fwrite(bytes.Value().data(), 1, bytes.Value().size(), file);
  // Buffered bytes may go out only at fclose, so its result counts towards success.
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
    return 2;
  }
  const std::string directory = argv[1];
  bool ok = Write(directory + "/calwindow.bin", veldrin::CalendarWindowBlock());
  // Write stands to the left of && so that it runs even when an earlier file failed; one failure
  // still makes the exit status 1.
  ok = Write(directory + "/label.bin", veldrin::RegionalWindowBlock()) && ok;
  ok = Write(directory + "/small.bin", SmallBlock()) && ok;
  return ok ? 0 : 1;
}
