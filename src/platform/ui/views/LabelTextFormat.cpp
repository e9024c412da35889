#include "LabelTextFormat.h"

#include <QEvent>
#include <QLabel>

void LabelTextFormat::willDeliver(QObject* receiver, const QEvent* event) {
    if (event->type() != QEvent::Polish) return;
    auto* label = qobject_cast<QLabel*>(receiver);
    if (label && label->textFormat() == Qt::AutoText) label->setTextFormat(Qt::PlainText);
}
