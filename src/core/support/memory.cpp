#include "support/memory.h"

#include <malloc.h>

namespace wendrift {

void releaseFreeMemory() {
    ::malloc_trim(0);
}

} // namespace wendrift
