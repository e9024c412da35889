/*
 * Builds each toast as a child label of the view and notes it in a process-wide list, which
 * visibleTexts() reads. The timer takes the label out of the list and deletes it; a label that
 * dies earlier with its view leaves a null entry behind.
 */
#include "platform/ui/controls/Toast.h"

#include "platform/foundation/ResidentCancel.h"
#include "platform/foundation/Timer.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace {
QList<QPointer<QLabel>>& live() {
    static QList<QPointer<QLabel>> labels;
    return labels;
}
} // namespace

void Toast::show(QWidget* view, const QString& text, double seconds, Position position) {
    // A person's cancel is no failure: its completion tells nothing.
    if (!view || text.isEmpty() || ResidentCancel::delivering()) return;
    auto* label = new QLabel(text, view);
    label->setObjectName(QStringLiteral("Toast"));
    label->setTextFormat(Qt::PlainText); // a server's text, shown as it is
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel#Toast { background: rgba(0,0,0,180); color: white;"
                                        " border-radius: 5px; padding: 8px 12px; }"));
    // A view 300 wide allows 260, and one 100 wide still gets 80. The limit must be set before
    // adjustSize(), whose result places the label.
    label->setMaximumWidth(qMax(80, view->width() - 40));
    label->adjustSize();
    const int x = (view->width() - label->width()) / 2;
    int y = (view->height() - label->height()) / 2;
    if (position == Position::Top) y = 40;
    // In a view 600 high, a label 40 high lands at 480.
    if (position == Position::Bottom) y = view->height() - label->height() - 80;
    label->move(x, y);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    label->raise();
    live().append(label);
    Timer::after(seconds, label, [label] {
        label->deleteLater();
        live().removeAll(label);
    });
}

QStringList Toast::visibleTexts() {
    QStringList texts;
    // Clears the entries of labels destroyed with their view, which the loop below would otherwise
    // dereference.
    live().removeAll(nullptr);
    for (const QPointer<QLabel>& label : live())
        texts << label->text();
    return texts;
}
