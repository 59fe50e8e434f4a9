#pragma once
// The product's editor in the parameter panel's user area: the automation row with the Read
// and Write buttons.
#include "product/YOmbrelEditorBuilder.h"

// The builder the start-up installs.
YOmbrelEditorBuilder& YTheOmbrelEditor();
