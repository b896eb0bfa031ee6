#include "engine/extended.h"

#include "engine/faults.h"

namespace plotnik {

void RaiseOverflow() {
    throw EOverflow();
}

} // namespace plotnik
