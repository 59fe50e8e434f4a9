#include "system/YDocumentationIncludes.h"

constinit YImmortal<YArray<YString>> YDocumentationIncludeFiles;
