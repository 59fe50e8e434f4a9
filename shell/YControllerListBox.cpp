#include "shell/YControllerListBox.h"

template class YListBoxT<YList<YControllerListBoxItem, 2>>;
template class YListBoxT<YList<YNoteControllerListBoxItem, 2>>;
