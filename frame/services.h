#pragma once
// The runtime services every part of the library calls.
#include "runtime/base/codes.h"
#include "runtime/services/dates.h"
#include "runtime/windows/events.h"
#include "runtime/services/handover.h"
#include "runtime/services/ini.h"
#include "runtime/services/pictures.h"
#include "runtime/services/record.h"
#include "runtime/loader/setup.h"
#include "runtime/base/text.h"
#include "runtime/windows/windows.h"
