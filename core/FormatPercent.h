#pragma once
// Display text of a fraction as percent.
#include "core/YString.h"

YString FormatPercent(double x);
