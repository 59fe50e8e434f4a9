#pragma once
// The plug-in's own module.
#include "system/YModule.h"

class Module : public YWindowsModule
{
public:
    void Initialize() override;
};
