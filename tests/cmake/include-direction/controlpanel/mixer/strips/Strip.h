// The upper folder may include the lower one.
#pragma once
#include "controlpanel/app/mixer/Base.h"
