/*
 * Lays out a mall list row once, in the constructor, by fixed frames in the cell's content view.
 * The marks, title and time all centre on y = 22, for example 18 + 8 / 2 for a mark and 10 + 24 /
 * 2 for a label.
 */
#include "PVMallTableViewCell.h"

#include "platform/ui/views/Font.h"

#include <QLabel>

namespace {
// The radius of 4 is half the marks' 8-pixel side, so the square shows as a round dot. The style
// rule selects by object name, so it does not reach other widgets.
QWidget* mark(QWidget* parent, const char* name, const QColor& colour, const QRect& frame) {
    auto* view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 4px; }")
                            .arg(QLatin1String(name), colour.name()));
    view->setGeometry(frame);
    return view;
}
} // namespace

PVMallTableViewCell::PVMallTableViewCell(QWidget* parent)
    : TableViewCell(parent) {
    m_redView = mark(contentView(), "redView", QColor(251, 25, 38), QRect(12, 18, 8, 8));
    m_yellowView = mark(contentView(), "yellowView", QColor(255, 192, 0), QRect(24, 18, 8, 8));
    m_titleLable = new QLabel(contentView());
    m_titleLable->setObjectName(QStringLiteral("titleLable"));
    m_titleLable->setFont(Font::systemFontOfSize(14));
    m_titleLable->setGeometry(40, 10, 200, 24);
    m_timeLable = new QLabel(contentView());
    m_timeLable->setObjectName(QStringLiteral("timeLable"));
    m_timeLable->setFont(Font::systemFontOfSize(12));
    m_timeLable->setStyleSheet(QStringLiteral("QLabel { color: rgb(153, 153, 153); }"));
    m_timeLable->setGeometry(250, 10, 110, 24);
    m_timeLable->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
