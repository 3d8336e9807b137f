/*
 * Copies the text, then has the system's file utilities make it legal.
 */
#include "core/url/LegalFileName.h"

#include "tyx/system/IFileUtilities.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

LegalFileName::LegalFileName (const String& text)
: String (text)
{
    GetFileUtilities ()->makeLegalFileName (*this);
}

} // namespace Tyx
