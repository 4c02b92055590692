#pragma once

#include <cstdint>

namespace sparsearray {

/// Fills the module globals: 0 when this call did so, 1 when an earlier one had.
/// A run that an exception cuts short does not count, and the next one completes it.
std::int32_t InitializeModule();

}  // namespace sparsearray
