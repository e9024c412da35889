/*
 * Ties each nib name to a function that builds its view and the scene name to its page class, so
 * later loads by name find them.
 */
#include "DoorScenes.h"

#include "DoorView.h"
#include "PVNewOpenDoorRedView.h"
#include "PVOpenDoorVC.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Nib.h"

void registerDoorScenes() {
    Nib::registerNib(QLatin1String(DoorView::kNibName), [] { return DoorView::loadFromNib(); });
    Nib::registerNib(QLatin1String(PVNewOpenDoorRedView::kNibName),
                     [] { return PVNewOpenDoorRedView::loadFromNib(); });
    Storyboard::registerSceneClass<PVOpenDoorVC>(DoorScenes::kOpenDoor);
}
