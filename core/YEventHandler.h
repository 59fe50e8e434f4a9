#pragma once
// The invoke entry of event-handler records: calls a handler method on its target.
#include "core/YObject.h"

// Handler methods of any YObject-derived target, cast to the base's member type.
typedef int (YObject::*YEventHandlerMethod)(void* params);

int YEventHandlerInvoke(YObject* target, YEventHandlerMethod handler, void* params);
