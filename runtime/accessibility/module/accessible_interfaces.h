#pragma once
// The interfaces the subtypes add: a button's and a cell's actions, a spin's
// value, the grid's table, and where each object is on the screen. Every action is input through the runtime's own
// input handling, as a person's click or typing is.
#include <atk/atk.h>

namespace cwrun {

void InitWindowSignals(AtkWindowIface* iface);  // AtkWindow has only signals
void InitButtonAction(AtkActionIface* iface);
void InitCellAction(AtkActionIface* iface);
void InitSpinValue(AtkValueIface* iface);
void InitSpinText(AtkTextIface* iface);
void InitGridTable(AtkTableIface* iface);
void InitComponent(AtkComponentIface* iface);

}  // namespace cwrun
