#pragma once

// Counting the live instances of a test class, so that a leak or a double release shows in every test that uses
// it: derive from CountingProbe<YourClass> and check CountingProbe<YourClass>::live in the fixture's TearDown.

namespace Tyx::Testing {

/// Counts the instances of T alive: made (also by copy) minus destroyed.
template <class T>
class CountingProbe
{
public:
    static inline int live = 0;     ///< instances of T alive now

    CountingProbe () { live++; }
    CountingProbe (const CountingProbe&) { live++; }
    CountingProbe& operator= (const CountingProbe&) = default;
    ~CountingProbe () { live--; }
};

} // namespace Tyx::Testing
