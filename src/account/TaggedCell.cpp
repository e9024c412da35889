/*
 * Builds a table row from parts that are each kept with a Place. Labels and the bottom line go in
 * through addView(), which records the part and lays the row out at once; layoutSubviews() then
 * works out every frame again from the content view's current size. finish() comes after the last
 * part, as the font rule reaches only what is already there.
 */
#include "TaggedCell.h"

#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Font.h"
#include "ui/NibFontRule.h"

#include <QLabel>

TaggedCell::TaggedCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {}

QLabel* TaggedCell::addLabel(int tag, const Place& place, qreal fontSize, const QColor& colour) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText); // rows show server texts as they are
    label->setFont(Font::systemFontOfSize(fontSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    addView(label, tag, place);
    return label;
}

QWidget* TaggedCell::addView(QWidget* view, int tag, const Place& place) {
    view->setParent(contentView());
    // Tag 0 means untagged, as for the bottom line.
    if (tag != 0) Tag::set(view, tag);
    m_parts.append({view, place});
    layoutSubviews();
    return view;
}

void TaggedCell::addBottomLine(const QColor& colour, int left) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("bottomLine"));
    Animation::setBackgroundColor(line, colour);
    addView(line, 0, {left, kBottom, 0, 1, 0});
}

void TaggedCell::finish() {
    NibFontRule::apply(this);
}

void TaggedCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QWidget* content = contentView();
    const int width = content->width();
    const int height = content->height();
    for (const Part& part : m_parts) {
        // A part destroyed elsewhere leaves a null pointer and is skipped.
        if (!part.widget) continue;
        const Place& p = part.place;
        const int w = p.width > 0 ? p.width : qMax(0, width - p.left - p.right);
        // In a 320-wide row, atRight(15, top, 60, height) gives x = 320 - 15 - 60 = 245. Pinning
        // to the right needs a fixed width.
        const int x = p.left < 0 ? width - p.right - p.width : p.left;
        int y = p.top;
        if (p.top == kBottom)
            y = height - p.height;
        else if (p.top == kCentred)
            y = (height - p.height) / 2;
        part.widget->setGeometry(x, y, w, p.height);
    }
}
