// The shipped default style definition, carried inside the plug-in itself: a library copied
// alone, without its "ystyle.yrf", still opens its editor. The build draws the archive first
// and names it in YOMBREL_BUILTIN_STYLE_FILE.
#include "gui/styles/YBaseStyle.h"

#ifndef YOMBREL_BUILTIN_STYLE_FILE
#error "YOMBREL_BUILTIN_STYLE_FILE names the drawn default style archive"
#endif

extern "C" {
extern const unsigned char YBuiltInStyleBegin[];
extern const unsigned char YBuiltInStyleEnd[];
}

// The archive's bytes, read-only and hidden behind the plug-in's exports.
asm(".section .rodata.ybuiltinstyle,\"a\",@progbits\n"
    ".balign 16\n"
    ".globl YBuiltInStyleBegin\n"
    ".hidden YBuiltInStyleBegin\n"
    "YBuiltInStyleBegin:\n"
    ".incbin \"" YOMBREL_BUILTIN_STYLE_FILE "\"\n"
    ".globl YBuiltInStyleEnd\n"
    ".hidden YBuiltInStyleEnd\n"
    "YBuiltInStyleEnd:\n"
    ".previous\n");

namespace {

struct Registration
{
    Registration()
    {
        YBaseStyle::builtInDefinition = {YBuiltInStyleBegin,
                                         static_cast<int32_t>(YBuiltInStyleEnd - YBuiltInStyleBegin)};
    }
    ~Registration() { YBaseStyle::builtInDefinition = {nullptr, 0}; }
};

const Registration gRegistration;

} // namespace
