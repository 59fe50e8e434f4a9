// Inside the layer only: whether the SSE2 variants are chosen.
#pragma once

bool ippUsesSse2();
