/*
 * Tracks whether Space is held from its presses and releases, so a second press with no release
 * between counts as a repeat.
 */
#include "host/commands/space_pan.h"

namespace qf::host {

bool SpaceKeyFilter::press(unsigned keyval, bool pan) {
  if (keyval != spaceKeyval) return false;
  const bool repeat = spaceDown_;
  spaceDown_ = true;
  return pan && repeat;
}

void SpaceKeyFilter::release(unsigned keyval) {
  if (keyval == spaceKeyval) spaceDown_ = false;
}

}  // namespace qf::host
