#pragma once
// Requests from screen-reader clients that the objects refuse are answered
// here, before the bridge hands them to ATK: ATK's own checks print on the
// dialog's stderr (and end it under G_DEBUG=fatal-criticals), and the bridge
// answers every action "done" before it runs it. Refused here: cells and
// places outside the grid, empty or reversed text ranges, and every call of
// an interface the object does not have, answered as the bridge answers a
// method that does not exist.
namespace cwrun {

// Puts the guard in front of the bridge on the accessibility bus.
void GuardRequests();

}  // namespace cwrun
