#pragma once
#include <cstdlib>

// Stops the fuzzer with a finding when a promise of the code under test is broken.
inline void require(bool condition)
{
    if (!condition)
        std::abort();
}
