// RUVO_ADDRESS_SANITIZER is 1 in a build with AddressSanitizer, which the line
// pool and its tests treat apart.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define RUVO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUVO_ADDRESS_SANITIZER 1
#endif
#endif
