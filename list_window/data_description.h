#pragma once

#include <QString>
#include <string>

// The data a window answers from, as its status bar says it: the folder,
// each source with its date, the data's age and, past a year and a month,
// how to make them current.
QString dataDescription(const std::string& dataDirectory);
