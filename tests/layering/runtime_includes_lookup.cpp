// Compiled as runtime/'s own sources are: runtime/ resolves, the search's
// headers must not, so the platform layer cannot come to depend on them.
#include "runtime/text.h"

#include "lookup/data_files.h"
