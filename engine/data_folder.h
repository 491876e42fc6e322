#pragma once

// What a face may know of the data folder besides its queries: which
// folder the programs read (dataDirectory, refreshedDataDirectory), and
// what its data were built from and how old they are (readDataSources,
// oldestSource, kStaleAfterDays).
#include "lookup/data_location.h"
#include "lookup/data_sources.h"
