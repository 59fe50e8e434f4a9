#include "shell/YDocumentationIncludes.h"

YArray<YString> YDocumentationIncludeFiles;
