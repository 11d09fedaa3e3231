#pragma once
// The editing path of the frame configurator: after its OK while a unit is
// edited, the selected unit takes the configured frame of the last choice.

// The selected tap-off unit takes the reference, placement dimensions and
// frame configuration of the last choice (its kind mask stays) and is
// placed and fitted again; true when it stands there. A frame that does not
// fit leaves the unit as it was, shows the refusal as a refused move does,
// and clears the selection; false also without a selected unit.
bool ApplyFrameToSelectedUnit();
