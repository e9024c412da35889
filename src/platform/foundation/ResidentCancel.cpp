#include "ResidentCancel.h"

namespace {
int g_deliveries = 0; // main thread only, as every completion
} // namespace

namespace ResidentCancel {

Delivery::Delivery() {
    ++g_deliveries;
}

Delivery::~Delivery() {
    --g_deliveries;
}

bool delivering() {
    return g_deliveries > 0;
}

} // namespace ResidentCancel
