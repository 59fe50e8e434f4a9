#define YOMBREL_DEFINE_ALLOCATION_HOOKS
#include "support/YAllocationCounter.h"
