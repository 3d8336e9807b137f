// One file of the check's small tree: file-local names, some of which Second.cpp defines too.
#include "Shared.h"

namespace Demo {
namespace {

constexpr int kShared = 1;          // also in Second.cpp, as a plain constant
struct Helper
{
    int member = 0;                 // a member: not a file-local name of its own
};
int ownOnly (int value)
{
    const int local = value;        // a local: not at namespace scope
    return local;
}

} // namespace

static int twice (int value)        // also in Second.cpp, as a static function
{
    return 2 * value;
}

int usesAll ()
{
    return kShared + ownOnly (1) + twice (2) + Helper {}.member;
}

} // namespace Demo
