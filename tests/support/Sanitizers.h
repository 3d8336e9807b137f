#pragma once

namespace Tyx::Testing {

#if defined(__has_feature)
#define TYX_TESTING_HAS_FEATURE(feature) __has_feature (feature)
#else
#define TYX_TESTING_HAS_FEATURE(feature) 0
#endif

/// True in a ThreadSanitizer build. Its runtime reports a mutex released by a thread that does not hold it,
/// or released once too often, even where the test provokes that to see the error answered.
#if defined(__SANITIZE_THREAD__) || TYX_TESTING_HAS_FEATURE(thread_sanitizer)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif

/// True in the AddressSanitizer build, which runs UBSan too. UBSan's check of an object's dynamic type reads the
/// object through a pipe: with every descriptor of the process taken, it takes each virtual call for one on an
/// invalid object and ends the process.
#if defined(__SANITIZE_ADDRESS__) || TYX_TESTING_HAS_FEATURE(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace Tyx::Testing
