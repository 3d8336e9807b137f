#include "app/params/GuiSeam.h"

namespace Tyx {

namespace {
IParamGuiServices* installedServices = nullptr;
}

IParamGuiServices* getParamGuiServices ()
{
    return installedServices;
}

void setParamGuiServices (IParamGuiServices* services)
{
    installedServices = services;
}

} // namespace Tyx
