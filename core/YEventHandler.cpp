#include "core/YEventHandler.h"

int YEventHandlerInvoke(YObject* target, YEventHandlerMethod handler, void* params)
{
    return (target->*handler)(params);
}
