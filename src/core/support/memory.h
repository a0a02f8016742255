#pragma once

namespace wendrift {

// Gives the heap's free pages back to the system. Memory freed after a burst of work (a
// large request, many waiting connections) otherwise stays with the process for good.
void releaseFreeMemory();

} // namespace wendrift
