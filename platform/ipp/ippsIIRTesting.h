// Test and benchmark hook of the biquad filters: runs the portable loop in place of the SSE2
// kernel, so that both can be compared sample for sample.
#pragma once

void ippsIIRUsePlainPath(bool plain);
