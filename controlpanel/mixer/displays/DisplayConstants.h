#pragma once

// What the mixer's graphic displays (EQ, dynamics) share, defined once: files of a folder are compiled together
// in batches, so a constant copied into two of them no longer builds once they meet in one batch.

#include "tyx/app/gui/Color.h"

namespace DisplayConstants {

/// What a failed theme lookup gives; the pens and brushes start opaque black until the theme is read.
inline const Tyx::Color kWhite (255, 255, 255, 255);

} // namespace DisplayConstants
