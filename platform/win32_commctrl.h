#pragma once

// Common controls, one header per family.
#include "platform/win32_toolbar.h"
#include "platform/win32_propsheet.h"
