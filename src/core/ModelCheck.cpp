#include "Data.h"
#include "LocalData.h"

// Compiles every record header once, so a broken one fails the build even before it is used.
static_assert(sizeof(Data) > 0 && sizeof(LocalData) > 0);
