// A source of a sub-folder for the direction check's own test: two spellings reach the own files of the folder
// above, one a lower sibling (allowed) and one a forbidden sibling; the framework's "app/..." reads no own file.
#include "controlpanel/app/setup/Page.h"
#include "controlpanel/app/Root.h"
#include "../Root.h"
#include "controlpanel/app/mixer/Base.h"
#include "controlpanel/app/library/Shelf.h"
#include "app/gui/Framework.h"
