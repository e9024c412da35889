#include "LookChecks.h"

#include "TestSupport.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/BannerCarousel.h"
#include "platform/ui/lists/Carousel.h"
#include "platform/ui/lists/PagedFlowView.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/ScrollAreaTouch.h"
#include "platform/ui/lists/ScrollView.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <functional>

namespace {

// The widget and the two views it lies in, by class and object name ("TableViewCell/QLabel#price").
QString lookPathOf(const QWidget* widget) {
    QStringList steps;
    for (const QWidget* w = widget; w && !w->isWindow() && steps.size() < 3; w = w->parentWidget()) {
        QString step = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty()) step += u'#' + w->objectName();
        steps.prepend(step);
    }
    return steps.join(u'/');
}

// Whether the view shows a part of a content that scrolls: what it clips is scrolled away, not cut.
bool lookScrollsItsContent(const QWidget* view) {
    if (qobject_cast<const ScrollView*>(view)) return true;
    const QWidget* parent = view->parentWidget();
    const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent) : nullptr;
    return area && area->viewport() == view;
}

// The first view around `widget` whose edges cut a part of `rect` (the widget's coordinates), up to
// the first view that scrolls; nullptr when none does.
const QWidget* lookCuttingView(const QWidget* widget, const QRect& rect) {
    QRect inWindow(widget->mapTo(widget->window(), rect.topLeft()), rect.size());
    for (const QWidget* outer = widget->parentWidget(); outer && !outer->isWindow();
         outer = outer->parentWidget()) {
        if (lookScrollsItsContent(outer)) return nullptr;
        const QRect bounds(outer->mapTo(widget->window(), QPoint(0, 0)), outer->size());
        if (!bounds.contains(inWindow)) return outer;
    }
    return nullptr;
}

// The label's size hint and, for a wrapping label, the height its text needs at its width, with
// `text` in place of its own.
struct LookNeed {
    QSize hint;
    int wrappedHeight = 0;
};
LookNeed lookNeedOf(QLabel* label, const QString& text) {
    const QString own = label->text();
    if (text != own) label->setText(text);
    LookNeed need{label->sizeHint(), label->wordWrap() ? label->heightForWidth(label->width()) : 0};
    if (text != own) label->setText(own);
    return need;
}

QRect lookExtentFor(const QLabel* label, const QSize& text) {
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    int x = 0;
    if (align & Qt::AlignRight)
        x = label->width() - text.width();
    else if (align & Qt::AlignHCenter)
        x = (label->width() - text.width()) / 2;
    const int height = qMin(text.height(), label->height());
    int y = 0;
    if (align & Qt::AlignBottom)
        y = label->height() - height;
    else if (!(align & Qt::AlignTop))
        y = (label->height() - height) / 2;
    return QRect(x, y, text.width(), height);
}

const QRegularExpression& lookAmountPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("[￥¥]\\s*[-+]?\\d+(?:\\.\\d+)?|(?<![\\d.])[-+]?\\d+\\.\\d\\d(?![\\d.A-Za-z])"));
    return pattern;
}

// Runs the loop until `done` holds or `seconds` of the app's time (the platform's timer rate) have
// passed, but no longer than `realMs`; whether it holds.
bool lookRunUntil(const std::function<bool()>& done, double seconds, int realMs = 20000) {
    bool late = false;
    QObject deadline;
    Timer::after(seconds, &deadline, [&late] { late = true; });
    QElapsedTimer real;
    real.start();
    while (!done() && !late && real.elapsed() < realMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

// Whether a finger at `at` (window coordinates) lands where the list takes its drag: on the list
// or a view in it, no control (which keeps its drags) on the way up to it.
bool lookDragsList(QWidget* window, const QPoint& at, const ScrollView* list) {
    QWidget* under = window->childAt(at);
    if (!under || (under != list && !list->isAncestorOf(under))) return false;
    for (QWidget* w = under; w && w != list; w = w->parentWidget())
        if (ScrollView::isControl(w)) return false;
    return true;
}

// Where a finger pulls the list down from: its first spot near the top that takes the drag, and
// the middle of each carousel or banner shown in it.
QList<QPair<QString, QPoint>> lookPullSpots(QWidget* window, ScrollView* list) {
    QList<QPair<QString, QPoint>> spots;
    const QRect shown = LookChecks::shownRect(list);
    for (int y = shown.top() + 10; y < shown.top() + shown.height() / 2 && spots.isEmpty(); y += 10)
        for (int x : {shown.center().x(), shown.left() + 20, shown.right() - 20})
            if (lookDragsList(window, QPoint(x, y), list)) {
                spots.append({QStringLiteral("near its top"), QPoint(x, y)});
                break;
            }
    QList<QWidget*> carousels;
    for (QWidget* each : list->findChildren<BannerCarousel*>())
        carousels << each;
    for (QWidget* each : list->findChildren<Carousel*>())
        carousels << each;
    for (QWidget* each : list->findChildren<PagedFlowView*>())
        carousels << each;
    for (QWidget* carousel : std::as_const(carousels)) {
        if (!carousel->isVisible()) continue;
        const QRect rect = LookChecks::shownRect(carousel) & shown;
        // Room below it for the pull.
        if (rect.height() < 20 || rect.center().y() + 210 > window->height()) continue;
        if (lookDragsList(window, rect.center(), list))
            spots.append({QStringLiteral("over ") + lookPathOf(carousel), rect.center()});
    }
    return spots;
}

} // namespace

namespace LookChecks {

QStringList scrollAreasNotByFinger(QWidget* window) {
    QStringList findings;
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || shownRect(area).isEmpty()) continue;
        const QString path = lookPathOf(area);
        if (!ScrollAreaTouch::of(area)) findings << path + QStringLiteral(": no finger rule");
        for (const QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
            if (bar->isVisible()) findings << path + QStringLiteral(": a desktop scroll bar shows");
        QScrollBar* vertical = area->verticalScrollBar();
        if (vertical->maximum() <= vertical->minimum()) continue;
        // A drag up from the middle moves the content, which then goes back where it was.
        const int before = vertical->value();
        const int target = before < vertical->maximum() ? -1 : 1; // down at the end
        QWidget* viewport = area->viewport();
        const QPoint from = viewport->rect().center();
        const QPoint to = from + QPoint(0, target * qMin(60, viewport->height() / 3));
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(viewport, from + (to - from) * i / 4);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to, 200);
        if (vertical->value() == before) findings << path + QStringLiteral(": a drag does not move it");
        vertical->setValue(before);
    }
    return findings;
}

bool showsAmount(const QString& text) {
    return lookAmountPattern().match(text).hasMatch();
}

QString withFourDigitPrices(const QString& text) {
    static const QRegularExpression number(QStringLiteral("\\d+(?:\\.\\d+)?"));
    QString result;
    qsizetype at = 0;
    QRegularExpressionMatchIterator amounts = lookAmountPattern().globalMatch(text);
    while (amounts.hasNext()) {
        const QRegularExpressionMatch amount = amounts.next();
        result += text.mid(at, amount.capturedStart() - at);
        QString made = amount.captured();
        made.replace(number, QStringLiteral("1099.90"));
        result += made;
        at = amount.capturedEnd();
    }
    return result + text.mid(at);
}

QRect shownRect(const QWidget* widget) {
    const QWidget* window = widget->window();
    QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* outer = widget->parentWidget(); outer && outer != window;
         outer = outer->parentWidget())
        rect &= QRect(outer->mapTo(window, QPoint(0, 0)), outer->size());
    return rect & window->rect();
}

QRect textExtent(const QLabel* label) {
    return lookExtentFor(label, lookNeedOf(const_cast<QLabel*>(label), label->text()).hint);
}

QStringList amountsThatWouldNotFit(QWidget* window) {
    QStringList findings;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || shownRect(label).isEmpty() || !showsAmount(label->text())) continue;
        const QString thousand = withFourDigitPrices(label->text());
        const QString what =
            QStringLiteral("%1 \"%2\" as \"%3\"").arg(lookPathOf(label), label->text(), thousand);
        QWidget* parent = label->parentWidget();
        QLayout* layout = parent->layout();
        if (layout && layout->indexOf(label) >= 0) {
            // Laid out with its neighbours: the line they share must hold the longer price.
            const QString own = label->text();
            label->setText(thousand);
            layout->invalidate();
            const int needed = layout->minimumSize().width();
            label->setText(own);
            layout->invalidate();
            if (needed > parent->width())
                findings << what + QStringLiteral(": its line needs %1 points, has %2")
                                       .arg(needed)
                                       .arg(parent->width());
            continue;
        }
        const LookNeed need = lookNeedOf(label, thousand);
        // A label as wide as its text, to the point, is one its page sizes to its text: it grows
        // with the price, from the edge its alignment holds.
        const bool sizedToText =
            !label->wordWrap() && qAbs(label->width() - lookNeedOf(label, label->text()).hint.width()) <= 2;
        if (!sizedToText && (label->wordWrap() ? need.wrappedHeight > label->height()
                                               : need.hint.width() > label->width() + 1)) {
            findings << what + QStringLiteral(": needs %1 x %2 points, has %3 x %4")
                                   .arg(need.hint.width())
                                   .arg(label->wordWrap() ? need.wrappedHeight : need.hint.height())
                                   .arg(label->width())
                                   .arg(label->height());
            continue;
        }
        const QRect text = label->wordWrap() ? label->rect() : lookExtentFor(label, need.hint);
        if (const QWidget* cut = lookCuttingView(label, text)) {
            findings << what + QStringLiteral(": cut by ") + lookPathOf(cut);
            continue;
        }
        // A label beside it in the same view keeps its own text clear of this one.
        for (QLabel* other : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (other == label || !other->isVisible() || other->text().isEmpty()) continue;
            const QRect mine = text.translated(label->pos());
            const QRect theirs = textExtent(other).translated(other->pos()) & other->geometry();
            if (mine.intersects(theirs)) {
                findings << what + QStringLiteral(": runs into ") + lookPathOf(other) +
                                QStringLiteral(" \"%1\"").arg(other->text());
                break;
            }
        }
    }
    return findings;
}

QStringList pullDownsThatDoNotRefresh(QWidget* window, double endSeconds) {
    constexpr int kPull = 210;
    constexpr double kPullSeconds = 0.4;
    QStringList findings;
    for (ScrollView* list : window->findChildren<ScrollView*>()) {
        RefreshHeader* header = list->refreshHeader();
        if (!header || !list->isVisible() || !list->isScrollEnabled() || shownRect(list).height() < 100) continue;
        const QString path = lookPathOf(list);
        if (header->isRefreshing() && !lookRunUntil([header] { return !header->isRefreshing(); }, endSeconds)) {
            findings << path + QStringLiteral(": refreshing before any pull");
            continue;
        }
        list->setContentOffset(list->minimumContentOffset());
        TestSupport::waitUntilStill(window);
        for (const auto& [where, from] : lookPullSpots(window, list)) {
            const QString what = QStringLiteral("%1, pulled from %2").arg(path, where);
            // A person pulls again once the page is at rest: the busy indicator of the reload
            // before (its cover takes every touch) has gone.
            if (!lookRunUntil([] { return ProgressHUD::kind() != ProgressHUD::Kind::Busy; }, 30)) {
                findings << what + QStringLiteral(": the busy indicator \"%1\" stays").arg(ProgressHUD::status());
                break;
            }
            list->setContentOffset(list->minimumContentOffset());
            // Whether the pull began refreshing as the finger lifted: a page may end it at once
            // (the gateway's lists show their own busy indicator while they reload).
            bool began = false;
            QStringList states;
            QObject watching;
            QObject::connect(header, &RefreshComponent::stateChanged, &watching,
                             [&began, &states, header](RefreshComponent::State state) {
                                 began = began || state == RefreshComponent::State::Refreshing;
                                 states << header->stateText();
                             });
            QWidget* under = window->childAt(from);
            TestSupport::fingerPull(window->windowHandle(), from, from + QPoint(0, kPull), kPullSeconds);
            if (!began) {
                findings << what +
                                QStringLiteral(": it shows \"%1\" as the finger lifts (the finger landed on %2; it "
                                               "showed \"%3\")")
                                    .arg(header->stateText(), under ? lookPathOf(under) : QStringLiteral("nothing"),
                                         states.join(QStringLiteral("\", \"")));
                // Whatever the finger left behind goes before the next pull.
                TestSupport::fingerDrag(window->windowHandle(), from, from, 1);
                lookRunUntil([header] { return !header->isRefreshing(); }, endSeconds);
                continue;
            }
            if (!lookRunUntil([header] { return !header->isRefreshing(); }, endSeconds)) {
                findings << what + QStringLiteral(": the control did not end within %1 s").arg(endSeconds);
                lookRunUntil([header] { return !header->isRefreshing(); }, 30);
            }
            if (!lookRunUntil(
                    [list] {
                        return !list->isDragging() && !list->isDecelerating() &&
                               qAbs(list->contentOffset().y() - list->minimumContentOffset().y()) < 1;
                    },
                    2)) {
                findings << what + QStringLiteral(": the list stays %1 points below its top")
                                       .arg(list->minimumContentOffset().y() - list->contentOffset().y());
            }
        }
    }
    return findings;
}

} // namespace LookChecks
