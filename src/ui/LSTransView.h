#pragma once

#include "platform/ui/animation/Transition.h"

// The mall's page transition: 0.25 s, of the type "fromTop" (which the platform shows as a fade)
// with the subtype "fromLeft".
class LSTransView final {
public:
    static Transition getTransaction();
};
