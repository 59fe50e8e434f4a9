#pragma once
// Web addresses.
#include <cstdint>

#include "core/YString.h"

// Splits "scheme://host:port/path" into host, path (at least "/") and port (80 by default).
void YSplitUrl(const YString& address, YString& host, YString& path, uint16_t& port);
