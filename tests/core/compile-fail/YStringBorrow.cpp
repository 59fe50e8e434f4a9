// Built by CTest, not linked: without YSTRING_RUNTIME_TEXT it must compile, with it it must
// not, because YString(const char*) borrows only constant text.
#include "core/YString.h"

constexpr const char* Names[] = {"alpha", "beta"};

YString Make(const char* runtime, int index)
{
    YString literal("literal");
    YString fromTable = YString::BorrowStatic(Names[index]);
    YString copied = YString::CopyFromAnsi(runtime);
#ifdef YSTRING_RUNTIME_TEXT
    YString borrowed(runtime);
    literal += borrowed;
#endif
    literal += fromTable;
    literal += copied;
    return literal;
}
