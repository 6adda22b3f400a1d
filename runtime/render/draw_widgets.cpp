/*
 * Paints push buttons and spin fields in an old raised style. Both drawers take pixel rectangles
 * from the context and work from back to front, so each later fill covers part of an earlier one
 * and the order of calls shapes the result. The window's focus and the control's pressed, enabled
 * and typing state are only read, to choose the look. Edge widths are multiples of the context's
 * line width, which keeps the proportions at larger scales.
 */
#include <algorithm>

#include "runtime/windows/input.h"
#include "runtime/render/control_drawing.h"
#include "runtime/base/text.h"

namespace cwrun {
namespace {

constexpr uint32_t kSelectionBackground = Rgb(0, 0, 128);
constexpr uint32_t kDisabledText = kDarkGray;

// The rounded black rim of an old push button: corners left out.
void ButtonRim(Canvas& canvas, const Rect& rect, int thickness) {
  // A square of t by t at each corner stays unpainted, so whatever lay behind the button shows
  // there.
  const int t = thickness;
  canvas.FillRect({rect.x + t, rect.y, rect.width - 2 * t, t}, kBlack);
  canvas.FillRect({rect.x + t, rect.Bottom() - t, rect.width - 2 * t, t}, kBlack);
  canvas.FillRect({rect.x, rect.y + t, t, rect.height - 2 * t}, kBlack);
  canvas.FillRect({rect.Right() - t, rect.y + t, t, rect.height - 2 * t}, kBlack);
}

void RaisedFace(Canvas& canvas, const Rect& face, bool pressed, int line) {
  canvas.FillRect(face, kLightGray);
  if (pressed) {
    canvas.FillRect({face.x, face.y, face.width, line}, kDarkGray);
    canvas.FillRect({face.x, face.y, line, face.height}, kDarkGray);
    return;
  }
  DrawBevel(canvas, face, kWhite, kDarkGray, line);
  // This inner ring is drawn whole, then the two fills below turn its white sides back to grey;
  // they must come after it.
  DrawBevel(canvas, Inset(face, line), kWhite, kDarkGray, line);
  // The lower and right shadow is two lines deep, the highlight one.
  canvas.FillRect({face.x + line, face.y + line, face.width - 2 * line, line}, kLightGray);
  canvas.FillRect({face.x + line, face.y + line, line, face.height - 2 * line}, kLightGray);
}

// A box 16 wide and 12 high gives min(12 / 3, 16 / 4) = 4 rows, starting 4 pixels down; pointing
// up, they are 1, 3, 5 and 7 pixels wide.
void Arrow(Canvas& canvas, const Rect& box, bool up) {
  // A solid triangle, widest row twice its height.
  const int height = std::max(2, std::min(box.height / 3, box.width / 4));
  const int top = box.y + (box.height - height) / 2;
  const int centre = box.x + box.width / 2;
  for (int row = 0; row < height; ++row) {
    const int half = up ? row : height - 1 - row;
    canvas.FillRect({centre - half, top + row, 2 * half + 1, 1}, kBlack);
  }
}

}  // namespace

void DrawButton(DrawContext& context, const Control& control) {
  Canvas& canvas = context.canvas;
  const int t = context.line;
  const Rect rect = context.ControlRect(control);
  // The heavy rim marks the button Enter presses, which follows the focus.
  const bool pressedByEnter = EnterButton(context.window) == &control;
  // The thicker rim grows inwards: the outer rectangle stays, and the face loses one more line on
  // each side.
  const int rim = pressedByEnter ? 2 * t : t;
  ButtonRim(canvas, rect, t);
  if (pressedByEnter) canvas.FrameRect(Inset(rect, t), kBlack, t);
  const Rect face = Inset(rect, rim);
  RaisedFace(canvas, face, control.pressed, t);
  Rect textBox = Inset(face, t);
  if (control.pressed) textBox = {textBox.x + t, textBox.y + t, textBox.width, textBox.height};
  const uint32_t colour = control.enabled ? TextColourOf(control) : kDisabledText;
  const Rect covered = DrawText(canvas, control.font, context.scale, TrimTrailing(ShownText(control)), textBox,
                                {HorizontalAlign::Centre, VerticalAlign::Centre, 0}, colour);
  // The dots follow the area the text covered, so a button without text shows no focus mark.
  // Clipping to the face keeps a wide caption's frame off the rim.
  if (context.window.focus == control.number && !covered.Empty()) {
    Canvas inside = canvas.Within(Inset(face, t));
    inside.DottedFrame({covered.x - 2 * t, covered.y, covered.width + 4 * t, covered.height}, kBlack);
  }
}

void DrawSpin(DrawContext& context, const Control& control) {
  Canvas& canvas = context.canvas;
  const int t = context.line;
  const Rect rect = context.ControlRect(control);
  const SpinArrows arrows = SpinArrowsOf(control);
  const Rect up = context.PixelRect(arrows.x, arrows.upY, arrows.width, arrows.height);
  const Rect down = context.PixelRect(arrows.x, arrows.downY, arrows.width, arrows.height);
  // The field ends where the arrows begin when they lie inside the control.
  Rect field = rect;
  // The extra t lets the field's right edge and the arrows' left edge fall on the same line. With
  // the control at 10, the arrows at 60 and t = 1, the field is 51 wide and its last column is 60.
  if (up.x > rect.x && up.x < rect.Right()) field.width = up.x - rect.x + t;
  canvas.FillRect(field, kWhite);
  canvas.FrameRect(field, kBlack, t);
  const Rect textBox = Inset(field, t);
  const bool focused = context.window.focus == control.number;
  const std::string shown(TrimTrailing(ShownText(control)));
  const TextPlacement placement{HorizontalAlign::Left, VerticalAlign::Centre, 2 * t};
  if (focused && !control.typing && !shown.empty()) {
    // A field that has just taken the focus shows its whole text selected.
    const Rect covered = PlaceText(control.font, context.scale, shown, textBox, placement);
    canvas.Within(textBox).FillRect({covered.x - t, covered.y, covered.width + 2 * t, covered.height},
                                    kSelectionBackground);
    DrawText(canvas, control.font, context.scale, shown, textBox, placement, kWhite);
  } else {
    const Rect covered = DrawText(canvas, control.font, context.scale, shown, textBox, placement,
                                  control.enabled ? TextColourOf(control) : kDisabledText);
    if (focused) {
      // Empty text covers nothing to measure from, so the caret takes the left padding that the
      // placement gives to text.
      const int caretX = shown.empty() ? textBox.x + 2 * t : covered.Right();
      const int lineHeight = TextLineHeight(control.font, context.scale);
      canvas.Within(textBox).FillRect({caretX, textBox.y + (textBox.height - lineHeight) / 2, t, lineHeight}, kBlack);
    }
  }
  // The arrows come after the field because their boxes overlap its right edge.
  for (const auto& [box, isUp] : {std::pair{up, true}, std::pair{down, false}}) {
    if (box.Empty()) continue;
    canvas.FrameRect(box, kBlack, t);
    const Rect face = Inset(box, t);
    canvas.FillRect(face, kLightGray);
    DrawBevel(canvas, face, kWhite, kDarkGray, t);
    Arrow(canvas, face, isUp);
  }
}

}  // namespace cwrun
