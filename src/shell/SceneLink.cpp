/*
 * Looks a scene up before making it, so that an unregistered one ends in a log line and a
 * one-second message; callers must be ready for nullptr.
 */
#include "SceneLink.h"

#include "platform/foundation/Log.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/Storyboard.h"

namespace SceneLink {

ViewController* instantiate(const SceneName& scene) {
    if (Storyboard::hasScene(scene)) return Storyboard::instantiate(scene);
    Log::write(QStringLiteral("scene %1/%2 is not in this build").arg(scene.storyboard, scene.identifier));
    // The app's status message (picture "public_showInfo", 1 s).
    ProgressHUD::showImage(QStringLiteral("public_showInfo"), kNotAvailable, 1.0);
    return nullptr;
}

} // namespace SceneLink
