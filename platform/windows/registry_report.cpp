// The system's registry keeps the settings itself: there is no store file of
// ours that could be found damaged.
#include "platform/windows/system_extras.h"

const char* TakeRegistryStoreReport() { return nullptr; }
