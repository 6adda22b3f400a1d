#pragma once
// What ATK asks of the toolkit: the root of the tree, the toolkit's name, and
// listeners on the objects' signals, through which the bridge hears events.
namespace cwrun {

void InstallToolkitUtil();

}  // namespace cwrun
