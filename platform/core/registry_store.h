// The registry store file: where it lives, reading it when it changed, and changing
// it under an exclusive lock by writing a whole new file and renaming it into place.
#pragma once

#include <functional>
#include <string>

#include "platform/core/registry_format.h"
#include "platform/win32_types.h"

// The store as it is on disk now (re-read when the file changed since the last look).
// Missing, damaged or unreadable stores read as empty.
const RegistryTree& ReadRegistryStore();

// Runs change on the newest content under the lock and writes the result when change
// succeeded and set *changed. Returns change's status, or an error when the store
// cannot be locked or written (nothing is changed then).
LONG ModifyRegistryStore(const std::function<LONG(RegistryTree& tree, bool* changed)>& change);

std::string RegistryStorePath();
