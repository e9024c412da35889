#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class LoadFailView;
class QAbstractButton;
class ViewController;

// What the two base page classes share: the page's load-failure view and the login gate.
namespace BasePageSupport {

inline const QString kDefaultReloadTitle = QStringLiteral("重新加载");

// Shows the page's one load-failure view in `frame` (page coordinates), made on first use (kept in
// `slot`, its reload button wired to `reload`) and reconfigured in place on later calls. Status 0
// is the no-data look, any other the no-network look; an empty title hides the reload button.
// For a load the resident cancelled (ResidentCancel) over a page that shows rows of a list, it
// shows nothing: a cancelled load keeps what the page showed; over a page that shows none yet, it
// shows the reload button alone, without picture or tip (a cancel is no failure).
LoadFailView* showLoadFailView(ViewController* page, QPointer<LoadFailView>& slot, const QRect& frame,
                               int status, const QString& tips, const QString& buttonTitle,
                               std::function<void(QAbstractButton*)> reload);

// false while logged in; otherwise presents the login pages ("LoginNavi" of "MainStoryboard") over
// the page, animated, and answers true.
bool isGoToLoginVC(ViewController* page);

// Frames given as numbers (points), rounded to whole points.
QRect frameOf(double x, double y, double width, double height);

} // namespace BasePageSupport
