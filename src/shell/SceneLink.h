#pragma once

#include "platform/ui/navigation/Storyboard.h"

#include <QString>

// A page opens a page of a folder above its own by scene name through the Storyboard registry.
// Where this build has no such scene yet (its pages are not built), the resident is told so, as
// a status message in the busy indicator's place, rather than the tap doing nothing.
namespace SceneLink {

inline const QString kNotAvailable = QStringLiteral("该功能暂未开放，敬请期待");

// A new page of the scene, or nullptr after telling the resident kNotAvailable.
ViewController* instantiate(const SceneName& scene);

} // namespace SceneLink
