#pragma once
// Tests only: how much memory a piece of work took at its most, counted
// from every malloc of the process (libraries included), for the test
// program that links native/testing/allocation_peak.cpp.
#include <cstddef>

namespace qf::native::testing {

// Starts a new count from what is held now.
void resetAllocationPeak();

// The most held since the reset, above what was held then.
std::size_t allocationPeak();

}  // namespace qf::native::testing
