// The upstream equipment of a feed element: its switchboard or transformer
// drawn as a cabinet beside or under the start of the run.

#include "runs/CDev.h"

void CDev::UpdateEquipment() {}
