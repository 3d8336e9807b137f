// A source of the lower folder for the direction check's own test: three spellings reach the upper folder, one
// include a second forbidden folder.
#include "controlpanel/app/mixer/Base.h"
#include "mixer/strips/Strip.h"
#include "controlpanel/mixer/strips/Strip.h"
#include "../../mixer/strips/Strip.h"
#include "controlpanel/browser/Panel.h"
#include "app/mixer/Framework.h"
#include <vector>
