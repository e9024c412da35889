#include "SceneLink.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Storyboard.h"

namespace SceneLink {

ViewController* instantiate(const QString& storyboard, const QString& identifier) {
    if (Storyboard::hasScene(storyboard, identifier)) return Storyboard::instantiate(storyboard, identifier);
    Log::write(QStringLiteral("scene %1/%2 is not in this build").arg(storyboard, identifier));
    // The app's status message (picture "public_showInfo", 1 s).
    ProgressHUD::showImage(QStringLiteral("public_showInfo"), kNotAvailable, 1.0);
    return nullptr;
}

} // namespace SceneLink
