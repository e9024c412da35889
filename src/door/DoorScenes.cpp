#include "DoorScenes.h"

#include "DoorView.h"
#include "platform/ui/Nib.h"

void registerDoorScenes() {
    Nib::registerNib(QLatin1String(DoorView::kNibName), [] { return DoorView::loadFromNib(); });
}
