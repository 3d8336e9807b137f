#pragma once

namespace Tyx::Testing {

/// True in a ThreadSanitizer build. Its runtime reports a mutex released by a thread that does not hold it,
/// or released once too often, even where the test provokes that to see the error answered.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif
#else
inline constexpr bool kThreadSanitizer = false;
#endif

/// True in the AddressSanitizer build, which runs UBSan too. UBSan's check of an object's dynamic type reads the
/// object through a pipe: with every descriptor of the process taken, it takes each virtual call for one on an
/// invalid object and ends the process.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace Tyx::Testing
