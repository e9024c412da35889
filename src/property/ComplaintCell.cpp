#include "ComplaintCell.h"

#include "ComplaintRecord.h"
#include "PropertyLook.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tag.h"

#include <QLabel>

namespace {

constexpr int kMargin = 12;
constexpr int kBand = 5;

QLabel* tagged(QWidget* parent, int tag, qreal fontSize, const QColor& colour,
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    QLabel* label = PropertyLook::label(parent, fontSize, colour, alignment);
    Tag::set(label, tag);
    return label;
}

QLabel* labelWithTag(QWidget* root, int tag) {
    return qobject_cast<QLabel*>(Tag::find(root, tag));
}

} // namespace

ComplaintCell::ComplaintCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    tagged(content, kIconTag, 12, PropertyLook::textColor())->setScaledContents(true);
    tagged(content, kKindTag, 15, PropertyLook::textColor());
    tagged(content, kReplyTag, 13, PropertyLook::greyColor(), Qt::AlignRight | Qt::AlignVCenter);
    QLabel* message =
        tagged(content, kMessageTag, 14, PropertyLook::textColor(), Qt::AlignLeft | Qt::AlignTop);
    message->setWordWrap(true);
    tagged(content, kMarkTag, 8, PropertyLook::textColor(), Qt::AlignCenter)->setText(QStringLiteral("●"));
    tagged(content, kVillageTag, 12, PropertyLook::greyColor());
    tagged(content, kTimeTag, 12, PropertyLook::greyColor(), Qt::AlignRight | Qt::AlignVCenter);
    tagged(content, kArrowTag, 14, PropertyLook::greyColor())->hide();
    PropertyLook::filled(content, PropertyLook::stripColor())->setObjectName(QStringLiteral("band"));
}

void ComplaintCell::setRecord(const QVariantMap& record) {
    QWidget* content = contentView();
    const ComplaintRecord::Kind kind = ComplaintRecord::kindOf(record);
    QLabel* kindLabel = labelWithTag(content, kKindTag);
    kindLabel->setText(kind.text);
    PropertyLook::setTextColor(kindLabel, kind.colour);
    labelWithTag(content, kIconTag)->setPixmap(Image::named(kind.listIcon));
    PropertyLook::setTextColor(labelWithTag(content, kMarkTag), kind.colour);
    labelWithTag(content, kMessageTag)->setText(ComplaintRecord::text(record, ComplaintRecord::Message));
    labelWithTag(content, kVillageTag)->setText(ComplaintRecord::text(record, ComplaintRecord::Des));
    QLabel* reply = labelWithTag(content, kReplyTag);
    reply->setText(ComplaintRecord::replyStatusText(record));
    PropertyLook::setTextColor(reply, PropertyLook::greyColor());
    Tag::find(content, kArrowTag)->setHidden(true);
    labelWithTag(content, kTimeTag)->setText(ComplaintRecord::text(record, ComplaintRecord::Time));
}

void ComplaintCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    QWidget* content = contentView();
    const int w = content->width();
    Tag::find(content, kIconTag)->setGeometry(kMargin, 12, 20, 20);
    Tag::find(content, kKindTag)->setGeometry(38, 12, 100, 20);
    Tag::find(content, kReplyTag)->setGeometry(w - kMargin - 100, 12, 100, 20);
    Tag::find(content, kArrowTag)->setGeometry(w - kMargin, 40, 10, 20);
    Tag::find(content, kMessageTag)->setGeometry(kMargin, 36, w - 2 * kMargin, 38);
    Tag::find(content, kMarkTag)->setGeometry(kMargin, 76, 8, 18);
    Tag::find(content, kVillageTag)->setGeometry(kMargin + 12, 76, w / 2, 18);
    Tag::find(content, kTimeTag)->setGeometry(w / 2, 76, w / 2 - kMargin, 18);
    if (QWidget* band = content->findChild<QWidget*>(QStringLiteral("band")))
        band->setGeometry(0, int(kHeight) - kBand, w, kBand);
}
