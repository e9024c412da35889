#include "PVXQTableViewCell.h"

#include "PropertyLook.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>
#include <QResizeEvent>

namespace {
constexpr int kLeft = 18;

QLabel* tagged(QWidget* parent, int tag, qreal fontSize, const QColor& colour, const char* name) {
    QLabel* label = PropertyLook::label(parent, fontSize, colour);
    label->setObjectName(QString::fromLatin1(name));
    Tag::set(label, tag);
    return label;
}
} // namespace

PVXQTableViewCell::PVXQTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    QWidget* content = contentView();
    m_yellowView = PropertyLook::filled(content, QColor(0xFD, 0xBB, 0x3F));
    m_titleLable = tagged(content, kTitleTag, 15, PropertyLook::textColor(), "titleLable");
    m_xiaoQuLable = tagged(content, kSecondLineTag, 13, PropertyLook::greyColor(), "xiaoQuLable");
    m_timeLable = tagged(content, kTimeTag, 12, PropertyLook::greyColor(), "timeLable");
    m_redView = new QWidget(content);
    m_redView->setObjectName(QStringLiteral("redView"));
    m_redView->setStyleSheet(
        QStringLiteral("background: #ff3b30; border-radius: %1px;").arg(PropertyLook::kUnreadDotSide / 2));
    Tag::set(m_redView, kDotTag);
    m_redView->hide();
}

void PVXQTableViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    m_yellowView->setGeometry(0, 14, 3, 18);
    m_titleLable->setGeometry(kLeft, 12, w - kLeft - 30, 22);
    m_redView->setGeometry(w - 22, 19, PropertyLook::kUnreadDotSide, PropertyLook::kUnreadDotSide);
    // The second line may be hidden (system messages): the time keeps its place all the same.
    m_xiaoQuLable->setGeometry(kLeft, 36, w - 2 * kLeft, 18);
    m_timeLable->setGeometry(kLeft, 56, w - 2 * kLeft, 16);
}
