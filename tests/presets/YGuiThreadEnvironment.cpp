// The run fails when a GUI call came from another thread than its window's.
#include "support/YGuiThreadEnvironment.h"
