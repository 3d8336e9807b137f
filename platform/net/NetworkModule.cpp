#include "tyx/net/NetworkModule.h"

#include "Network.h"

int TyxModuleMain (void*, int)
{
    // Sockets belong to their holders and close with them; the module keeps nothing to start or end.
    return 1;
}

Tyx::INetwork* GetNetwork ()
{
    // Made on first use and never freed: a static destructor of the program may still ask for it.
    static Tyx::Net::Network* network = new Tyx::Net::Network;
    return network;
}
