#pragma once

// The control position (0..1) of a parameter: through its curve, around the middle when it is centred (state
// bit 0x8) and the other way when it is reversed (0x10). Controls, the remote control and the float kind's
// stepping use both directions; a position set and read back is the same as far as the kind keeps the value.

namespace Tyx {

class IParameter;

/// Sets the parameter from a control position: nothing without a parameter or for a position that is not
/// finite; other positions are brought into 0..1.
void setParameterPosition (IParameter* parameter, bool update, double position);

/// The control position of the parameter's normalised value, always in 0..1; 0 without a parameter.
double getParameterPosition (IParameter* parameter);

} // namespace Tyx
