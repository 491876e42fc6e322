// Compiled as the libraries beneath the faces are: their own headers
// resolve, the command line's must not, so no library comes to depend on a
// face.
#include "address/address_index.h"
#include "messages/messages.h"
#include "tools/zipdata/data_set_writer.h"

#include "cli/batch.h"
