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

} // namespace Tyx::Testing
