#pragma once

// The class IDs of the framework's parameter kinds: what the parameter list asks the factory for, what the
// container makes itself and what the descriptors publish.

#include "tyx/base/Types.h"

namespace Tyx::ParamClassIDs {

inline constexpr UIDBytes toggle = uidFromText ("{b7856683-5f77-4c4c-a10d-4350e251be66}");   ///< Parameter
inline constexpr UIDBytes alias = uidFromText ("{249d8e02-e1d6-43e0-8be5-a6c7db57e0ce}");    ///< AliasParam
inline constexpr UIDBytes integer = uidFromText ("{3ee3eb3d-4a73-4d7d-9004-fcfbe819069f}");  ///< IntParam
inline constexpr UIDBytes floating = uidFromText ("{f548b970-e58b-43de-a9fe-121d4378bcc5}"); ///< FloatParam
inline constexpr UIDBytes string = uidFromText ("{af7656dc-dd3e-47b7-a763-746e1bc2c7b3}");   ///< StringParam
inline constexpr UIDBytes list = uidFromText ("{6e4557d2-8482-469e-b5b0-e6c902b1d353}");     ///< ListParam
inline constexpr UIDBytes menu = uidFromText ("{5b640b62-3bd9-48f3-8dca-afc3ce91ea04}");     ///< MenuParam
inline constexpr UIDBytes palette = uidFromText ("{77b397ac-fcf6-441f-8d53-fa4a364e3122}");  ///< PaletteParam
inline constexpr UIDBytes command = uidFromText ("{e046bde8-d9cd-4a16-946a-f0e52ecdc6b3}");  ///< CommandParam
inline constexpr UIDBytes scroll = uidFromText ("{9ba1808b-f2b8-4cb4-8502-2fd3dab41b14}");   ///< ScrollParam
inline constexpr UIDBytes color = uidFromText ("{8167ae15-0651-489a-8984-cb242a1ea98d}");    ///< ColorParam
inline constexpr UIDBytes image = uidFromText ("{a0b92148-a412-4449-9c80-3e6e63a34694}");    ///< ImageProvider

} // namespace Tyx::ParamClassIDs
