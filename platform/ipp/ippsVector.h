#pragma once

#include "platform/ipp/ippdefs.h"
