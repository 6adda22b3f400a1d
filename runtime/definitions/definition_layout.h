#pragma once
// Where each field of a stored window definition lies. The reader and the
// writer both work from these tables, so the two cannot drift apart.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/definitions/definition.h"

namespace cwrun::layout {

// Window record.
constexpr size_t kWindowLength = 53;
constexpr size_t kWindowNext = 1;
constexpr size_t kWindowFlagWord = 3;
constexpr size_t kWindowX = 7;
constexpr size_t kWindowY = 9;
constexpr size_t kWindowWidth = 11;
constexpr size_t kWindowHeight = 13;
constexpr size_t kWindowControls = 15;
constexpr size_t kWindowKey = 17;
constexpr size_t kWindowFont = 19;
constexpr size_t kWindowTitle = 21;
constexpr size_t kWindowIcon = 27;
constexpr size_t kWindowAttributes = 39;  // two bytes
constexpr size_t kWindowMenu = 45;
constexpr size_t kWindowStatus = 51;

// Font record.
constexpr size_t kFontLength = 10;
constexpr size_t kFontFace = 0;
constexpr size_t kFontPoints = 2;
constexpr size_t kFontColour = 4;
constexpr size_t kFontWeight = 8;

// Bound-variable descriptor: type, size, two zero bytes.
constexpr size_t kDescriptorLength = 5;
constexpr size_t kDescriptorType = 0;
constexpr size_t kDescriptorSize = 1;

// Status-bar zone: width, next.
constexpr size_t kZoneLength = 4;
constexpr size_t kZoneWidth = 0;
constexpr size_t kZoneNext = 2;

// The head every control record starts with.
constexpr size_t kControlKind = 0;
constexpr size_t kControlNext = 1;
constexpr size_t kControlFlags = 3;
constexpr size_t kControlNumber = 7;
constexpr size_t kControlHeadLength = 11;

constexpr size_t kPictureMaxLength = 9;

// Offsets of the fields after the head; 0 where the kind has no such field
// (no field lies inside the head, so 0 is free to mean "absent"). x, y, width
// and height follow each other from `box`. Bytes not named here are zero.
struct ControlLayout {
  ControlKind kind;
  const char* name;
  uint8_t length;
  uint8_t box;
  uint8_t variable = 0;
  uint8_t picture = 0;
  uint8_t font = 0;
  uint8_t text = 0;
  uint8_t message = 0;
  uint8_t frameColour = 0;
  uint8_t fillColour = 0;
  uint8_t keyCode = 0;
  uint8_t isDefault = 0;
  uint8_t range = 0;  // low, high and step, three little-endian doubles
};

inline constexpr ControlLayout kControlLayouts[] = {
    {.kind = ControlKind::BoundText, .name = "bound text", .length = 32, .box = 13, .variable = 11,
     .picture = 23, .font = 25},
    {.kind = ControlKind::Text, .name = "text", .length = 27, .box = 11, .font = 23, .text = 21},
    {.kind = ControlKind::Image, .name = "image", .length = 23, .box = 11, .text = 19},
    {.kind = ControlKind::Region, .name = "region", .length = 31, .box = 11, .frameColour = 19,
     .fillColour = 23},
    {.kind = ControlKind::Box, .name = "box", .length = 27, .box = 11, .frameColour = 19, .fillColour = 23},
    {.kind = ControlKind::Ellipse, .name = "ellipse", .length = 27, .box = 11, .frameColour = 19,
     .fillColour = 23},
    {.kind = ControlKind::Button, .name = "button", .length = 42, .box = 11, .font = 29, .text = 33,
     .message = 19, .keyCode = 25, .isDefault = 41},
    {.kind = ControlKind::Group, .name = "group", .length = 37, .box = 11, .font = 29},
    {.kind = ControlKind::Spin, .name = "spin", .length = 66, .box = 13, .variable = 11, .picture = 35,
     .range = 40},
};

constexpr const ControlLayout* FindControlLayout(uint8_t kind) {
  for (const ControlLayout& layout : kControlLayouts) {
    if (static_cast<uint8_t>(layout.kind) == kind) return &layout;
  }
  return nullptr;
}

}  // namespace cwrun::layout
