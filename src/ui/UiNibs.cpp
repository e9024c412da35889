/*
 * Gives Storyboard a hook that applies NibFontRule to the widget it receives, and registers with
 * Nib a loader function for each component under that component's kNibName.
 */
#include "UiNibs.h"

#include "LSNoNetWorkView.h"
#include "LSSorryView.h"
#include "LoadFailView.h"
#include "NibFontRule.h"

#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Nib.h"

void registerUiNibs() {
    Storyboard::setDecodedWidgetHook([](QWidget* widget) { NibFontRule::apply(widget); });
    Nib::registerNib(QLatin1String(LoadFailView::kNibName), [] { return LoadFailView::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSSorryView::kNibName), [] { return LSSorryView::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSNoNetWorkView::kNibName), [] { return LSNoNetWorkView::loadFromNib(); });
}
