// The lock every running editor of this user shares; declared for every folder
// in platform/user_lock.h.
#pragma once

#include "platform/user_lock.h"
