/*
 * Holds the include list, constant-initialised so that it exists before dynamic initialisation
 * starts.
 */
#include "shell/YDocumentationIncludes.h"

constinit YImmortal<YArray<YString>> YDocumentationIncludeFiles;
