#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// The home folder's scenes: the home, mall and life-services tabs' root pages, the advert page
// and the mall home's lists, with the template views' nibs. Call once at start-up (tests call it
// before using the scenes).
void registerMallHomeScenes();

namespace MallHomeScenes {

// Made with no arguments by the mall home's tiles; named so that they can be opened alone.
inline const SceneName kRecommends{SharedScenes::kMainStoryboard,
                                   QStringLiteral("LSHeRecommendsViewController")};
inline const SceneName kWeekly{SharedScenes::kMainStoryboard, QStringLiteral("LSAwayWeakViewController")};
inline const SceneName kTop10{SharedScenes::kMainStoryboard, QStringLiteral("LSTop10ViewController")};

// Every scene named here.
inline QList<SceneName> all() {
    return {kRecommends, kWeekly, kTop10};
}

} // namespace MallHomeScenes
