/*
 * Builds the views of one list row once, in the constructor, and gives each a tag. Filling and
 * layout then look the views up by those tags instead of keeping member pointers, so the tag
 * constants are the link between the three steps. setRecord takes the answered state from the
 * record once and uses it for the picture, the wording and the dot, which keeps those three in
 * agreement.
 */
#include "FeedbackListCell.h"

#include "PropertyLook.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>

namespace {

QLabel* tagged(QWidget* parent, int tag, qreal fontSize, const QColor& colour) {
    QLabel* label = PropertyLook::label(parent, fontSize, colour);
    Tag::set(label, tag);
    return label;
}
} // namespace

FeedbackListCell::FeedbackListCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    QWidget* content = contentView();
    tagged(content, kContentTag, 14, PropertyLook::textColor());
    tagged(content, kTimeTag, 12, PropertyLook::greyColor());
    auto* picture = new QLabel(content);
    picture->setScaledContents(true);
    Tag::set(picture, kReplyImageTag);
    tagged(content, kReplyTag, 12, QColor::fromRgbF(0.502f, 0.502f, 0.502f))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* dot = new QWidget(content);
    // The size is fixed here, so resizeEvent only moves the dot and does not set its size.
    dot->setFixedSize(PropertyLook::kUnreadDotSide, PropertyLook::kUnreadDotSide);
    // Round: the corner radius is half its height, clipped.
    dot->setStyleSheet(
        QStringLiteral("background: #ff3b30; border-radius: %1px;").arg(PropertyLook::kUnreadDotSide / 2));
    Tag::set(dot, kDotTag);
}

bool FeedbackListCell::isAnswered(const QVariantMap& record) {
    return Numbers::saturatedInt(record.value(QStringLiteral("status"))) != 0;
}

void FeedbackListCell::setRecord(const QVariantMap& record) {
    QWidget* content = contentView();
    const bool answered = isAnswered(record);
    // The casts hold because the constructor puts these tags on QLabels. The dot is a plain
    // QWidget and must not be cast this way.
    static_cast<QLabel*>(Tag::find(content, kContentTag))
        ->setText(Foundation::textOf(record.value(QStringLiteral("content"))));
    static_cast<QLabel*>(Tag::find(content, kTimeTag))
        ->setText(Foundation::textOf(record.value(QStringLiteral("time"))));
    // Every row sets its picture: a reused row does not keep the one of the row it showed before.
    static_cast<QLabel*>(Tag::find(content, kReplyImageTag))
        ->setPixmap(answered ? Image::named(QStringLiteral("feedback_alreadyRepeat")) : QPixmap());
    static_cast<QLabel*>(Tag::find(content, kReplyTag))
        ->setText(answered ? QStringLiteral("已回复") : QStringLiteral("未回复"));
    Tag::find(content, kDotTag)->setVisible(!answered);
}

void FeedbackListCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    QWidget* content = contentView();
    // The right column is measured from the right edge: with w = 375 the text ends at 289, the
    // picture covers 295 to 311 and the reply wording 313 to 363. A change to one offset needs the
    // others checked.
    const int w = content->width();
    const int h = content->height();
    Tag::find(content, kDotTag)->move(10, h / 2 - PropertyLook::kUnreadDotSide / 2 - 8);
    Tag::find(content, kContentTag)->setGeometry(24, 8, w - 110, h / 2 - 4);
    Tag::find(content, kTimeTag)->setGeometry(24, h / 2 + 2, w - 110, h / 2 - 10);
    Tag::find(content, kReplyImageTag)->setGeometry(w - 80, h / 2 - 8, 16, 16);
    Tag::find(content, kReplyTag)->setGeometry(w - 62, h / 2 - 10, 50, 20);
}
