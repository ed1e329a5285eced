// Splitting a command line into arguments, for CreateProcessA; declared for every
// folder in platform/command_line_split.h.
#pragma once

#include "platform/command_line_split.h"
