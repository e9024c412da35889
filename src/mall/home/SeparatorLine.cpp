/*
 * Holds a line to an edge by working out its geometry anew whenever the parent or the anchor moves
 * or resizes. The constructor installs itself as event filter on both and places the line once;
 * after that eventFilter leads each change to place().
 */
#include "SeparatorLine.h"

#include <QEvent>

SeparatorLine::SeparatorLine(QWidget* parent, QWidget* anchor, Place where, int start, int end)
    : QWidget(parent)
    , m_anchor(anchor)
    , m_place(where)
    , m_start(start)
    , m_end(end) {
    setObjectName(QStringLiteral("separatorLine"));
    // The line lies above its siblings (see raise() in place()), so without this it would take
    // clicks meant for them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color());
    setPalette(palette);
    parent->installEventFilter(this);
    if (anchor && anchor != parent) anchor->installEventFilter(this);
    place();
    // A child added to a parent that is already visible stays hidden until it is shown.
    show();
}

bool SeparatorLine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        if (watched == parentWidget() || watched == m_anchor) place();
    }
    return QWidget::eventFilter(watched, event);
}

void SeparatorLine::place() {
    QWidget* parent = parentWidget();
    // Once the anchor is deleted its pointer is null, and the line stays where it last was.
    if (!parent || !m_anchor) return;
    // The anchor's frame in the parent's coordinates.
    const QRect anchor =
        m_anchor == parent ? parent->rect() : QRect(m_anchor->mapTo(parent, QPoint(0, 0)), m_anchor->size());
    // The span never goes negative: insets of 10 and 10 leave 300 of a width of 320, and 0 of a
    // width of 15.
    const int spanWidth = qMax(0, parent->width() - m_start - m_end);
    const int spanHeight = qMax(0, parent->height() - m_start - m_end);
    switch (m_place) {
    case Place::AlongTop:
        setGeometry(m_start, anchor.top(), spanWidth, kThickness);
        break;
    case Place::AlongBottom:
        // Uses top plus height because QRect::bottom() is one less. For an anchor at 0 of height
        // 44, this line lies at 43 and UnderBottom at 44.
        setGeometry(m_start, anchor.top() + anchor.height() - kThickness, spanWidth, kThickness);
        break;
    case Place::UnderBottom:
        setGeometry(m_start, anchor.top() + anchor.height(), spanWidth, kThickness);
        break;
    case Place::AlongLeft:
        setGeometry(anchor.left(), m_start, kThickness, spanHeight);
        break;
    case Place::AlongRight:
        setGeometry(anchor.left() + anchor.width() - kThickness, m_start, kThickness, spanHeight);
        break;
    case Place::RightOf:
        setGeometry(anchor.left() + anchor.width(), m_start, kThickness, spanHeight);
        break;
    }
    raise();
}
