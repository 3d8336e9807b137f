// A module source for the include check's own test: two includes reach into the framework's core.
#include "Own.h"
#include "tyx/Text.h"
#include "tyx/core/Contract.h"
#include "core/Inner.h"
#include <core/Inner.h>
#include <vector>
