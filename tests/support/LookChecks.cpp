#include "LookChecks.h"

#include "platform/ui/lists/ScrollAreaTouch.h"
#include "platform/ui/lists/ScrollView.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWidget>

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

} // namespace LookChecks
