#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QColor>

#include <QLabel>
#include <QPushButton>

// What the three card rows share: 85 points high, no selection highlight, and the makers of their
// parts (a picture, a text, a row button), each named by its outlet for tests. The rows are only
// views: the card lists fill them (CardRows).
class CardCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 85;

protected:
    CardCell(const QString& reuseIdentifier, QWidget* parent);

    QLabel* addPicture(QWidget* parent, const char* outlet, const QRect& frame);
    QLabel* addText(QWidget* parent, const char* outlet, const QRect& frame, qreal size,
                    const QColor& colour = Qt::white);
    QPushButton* addButton(QWidget* parent, const char* outlet, const QString& title, const QRect& frame);
    // The card's width on a row of the screen's width (10 points either side).
    static int cardWidth();
};
