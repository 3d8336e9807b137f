#include "tyx/security/SecurityModule.h"

int TyxModuleMain (void*, int)
{
    // The program asks nothing of the security services yet: there is no state to make at the start or to free
    // at the end.
    return 1;
}
