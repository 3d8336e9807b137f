// The other file of the check's small tree.
#include "Shared.h"

namespace Demo {

const int kShared = 2;              // internal linkage: a file-local name
extern const int kPublic;           // declared for the whole program: not file-local
struct Helper;                      // only declared: Helper is not defined here
const char* const text = "int ownOnly (int value); namespace { int twice; }";   // a text, not code

static int twice (int value)
{
    return value + value;
}

TEST_LIKE_MACRO (Demo, Second)      // a macro's use at namespace scope
{
}

int usesSecond ()
{
    return kShared + twice (1);
}

} // namespace Demo
