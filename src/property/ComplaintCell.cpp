/*
 * Shows one complaint or suggestion in a list row of fixed height. The constructor creates the
 * tagged views once, setRecord fills them from a record, and layoutSubviews places them by the
 * content view's width. The three share no pointers, just the tags, so a view needs its tag set in
 * the constructor before the other two can reach it.
 */
#include "ComplaintCell.h"

#include "ComplaintRecord.h"
#include "PropertyLook.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>

namespace {
// Distance of the outer views from the row's left and right edges. The kind label's 38 is a
// literal that depends on it: 12 + 20 for the icon + a gap of 6.
constexpr int kComplaintRowMargin = 12;
} // namespace

ComplaintCell::ComplaintCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    // Scaled contents fit the pixmap to the 20 by 20 label, whatever the image's own size.
    PropertyLook::taggedLabel(content, kIconTag, 12, PropertyLook::textColor())->setScaledContents(true);
    PropertyLook::taggedLabel(content, kKindTag, 15, PropertyLook::textColor());
    PropertyLook::taggedLabel(content, kReplyTag, 13, PropertyLook::greyColor(),
                              Qt::AlignRight | Qt::AlignVCenter);
    QLabel* message = PropertyLook::taggedLabel(content, kMessageTag, 14, PropertyLook::textColor(),
                                                Qt::AlignLeft | Qt::AlignTop);
    message->setWordWrap(true);
    // The mark is a character, not an image, so setRecord can tint it through the text colour. Its
    // text never changes after this.
    PropertyLook::taggedLabel(content, kMarkTag, 8, PropertyLook::textColor(), Qt::AlignCenter)
        ->setText(QStringLiteral("●"));
    PropertyLook::taggedLabel(content, kVillageTag, 12, PropertyLook::greyColor());
    PropertyLook::taggedLabel(content, kTimeTag, 12, PropertyLook::greyColor(),
                              Qt::AlignRight | Qt::AlignVCenter);
    PropertyLook::taggedLabel(content, kArrowTag, 14, PropertyLook::greyColor())->hide();
    // Has no tag, so layoutSubviews finds it by this object name; the two strings must stay equal.
    PropertyLook::filled(content, PropertyLook::stripColor())->setObjectName(QStringLiteral("band"));
}

// Sets the texts, icon and kind colours again on every call, so nothing from an earlier record
// remains when a cell is filled a second time. The positions do not depend on the record, and no
// layout is needed afterwards.
void ComplaintCell::setRecord(const QVariantMap& record) {
    QWidget* content = contentView();
    const ComplaintRecord::Kind kind = ComplaintRecord::kindOf(record);
    QLabel* kindLabel = PropertyLook::labelWithTag(content, kKindTag);
    kindLabel->setText(kind.text);
    PropertyLook::setTextColor(kindLabel, kind.colour);
    PropertyLook::labelWithTag(content, kIconTag)->setPixmap(Image::named(kind.listIcon));
    PropertyLook::setTextColor(PropertyLook::labelWithTag(content, kMarkTag), kind.colour);
    PropertyLook::labelWithTag(content, kMessageTag)->setText(Values::text(record, ComplaintRecord::Message));
    PropertyLook::labelWithTag(content, kVillageTag)->setText(Values::text(record, ComplaintRecord::Des));
    QLabel* reply = PropertyLook::labelWithTag(content, kReplyTag);
    reply->setText(ComplaintRecord::replyStatusText(record));
    // Replied and unreplied rows share this grey; the wording alone tells them apart.
    PropertyLook::setTextColor(reply, PropertyLook::greyColor());
    Tag::find(content, kArrowTag)->setHidden(true);
    PropertyLook::labelWithTag(content, kTimeTag)->setText(Values::text(record, ComplaintRecord::Time));
}

// Three bands from the top: icon, kind and reply at 12, the message from 36 to 74, and mark,
// village and time at 76. The message's height is fixed at 38, so a longer text is cut off rather
// than making the row grow.
void ComplaintCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    QWidget* content = contentView();
    const int w = content->width();
    Tag::find(content, kIconTag)->setGeometry(kComplaintRowMargin, 12, 20, 20);
    Tag::find(content, kKindTag)->setGeometry(38, 12, 100, 20);
    Tag::find(content, kReplyTag)->setGeometry(w - kComplaintRowMargin - 100, 12, 100, 20);
    Tag::find(content, kArrowTag)->setGeometry(w - kComplaintRowMargin, 40, 10, 20);
    Tag::find(content, kMessageTag)->setGeometry(kComplaintRowMargin, 36, w - 2 * kComplaintRowMargin, 38);
    Tag::find(content, kMarkTag)->setGeometry(kComplaintRowMargin, 76, 8, 18);
    Tag::find(content, kVillageTag)->setGeometry(kComplaintRowMargin + 12, 76, w / 2, 18);
    Tag::find(content, kTimeTag)->setGeometry(w / 2, 76, w / 2 - kComplaintRowMargin, 18);
    // Measured from kHeight, not from the content view's actual height, so the band sits at the
    // bottom as long as the list gives the row kHeight.
    if (QWidget* band = content->findChild<QWidget*>(QStringLiteral("band")))
        band->setGeometry(0, int(kHeight) - PropertyLook::kRowBandHeight, w, PropertyLook::kRowBandHeight);
}
