#pragma once
// The runtime services every part of the library calls.
#include "runtime/codes.h"
#include "runtime/dates.h"
#include "runtime/events.h"
#include "runtime/handover.h"
#include "runtime/ini.h"
#include "runtime/pictures.h"
#include "runtime/record.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "runtime/windows.h"
