/*
 * Shows one product review and computes the height its row needs. setContentDict fills the labels
 * and then places them through layoutLabels, which runs again on each resize.
 * rowHeightWithContentDict works from the review alone, using the same measuring function and the
 * same vertical distances, so the two must be changed together or texts will overlap or be cut.
 */
#include "LSAllEvaluatesCell.h"

#include "MallPageSupport.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "ui/C_lableHight.h"

#include <QLabel>

namespace {
constexpr int kHeadSize = 40;
constexpr int kReviewMargin = 15;
constexpr qreal kTextFontSize = 14;
// The space down to the reply: 55 to the text, 20 for the line with order time and kind, and 5
// free. The review text's height comes on top.
constexpr qreal kBaseHeight = 80;
constexpr qreal kReplyGap = 28;
constexpr qreal kBottomGap = 5;
// The texts start below the head picture; the order time and the kind bought follow the text.
constexpr int kReviewTextTop = 55;
constexpr int kInfoLineHeight = 20;
const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Taken from the screen and not from the cell, so a height asked for before the cell exists agrees
// with the later layout. With the left margin of 15, 14 remain on the right.
qreal textWidth() {
    return Screen::width() - 29;
}

// The height limit of 1e6 is there so that only the width makes the text wrap.
QSizeF measured(const QString& text) {
    return C_lableHight::sizeWith(Font::systemFontOfSize(kTextFontSize), text, QSizeF(textWidth(), 1e6));
}

bool hasReply(const QVariantMap& review) {
    return Values::text(review, "isReply") == QLatin1String("Y");
}
} // namespace

LSAllEvaluatesCell::LSAllEvaluatesCell(QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    m_headImageView = new QLabel(content);
    m_headImageView->setObjectName(QStringLiteral("headImageView"));
    m_headImageView->setScaledContents(true);
    m_headImageView->setGeometry(kReviewMargin, 8, kHeadSize, kHeadSize);
    Layer* head = Layer::of(m_headImageView);
    // A radius of half the side makes the square picture a circle, once the layer is clipped.
    head->setCornerRadius(kHeadSize / 2.0);
    head->setMasksToBounds(true);
    const QColor dark(51, 51, 51);
    const QColor grey(153, 153, 153);
    m_nameLabel = MallPageSupport::label(content, "nameLabel", 14, dark);
    m_timeLabel = MallPageSupport::label(content, "timeLabel", 12, grey);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_contentLabel = MallPageSupport::label(content, "contentLabel", kTextFontSize, dark);
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_orderTimeLabel = MallPageSupport::label(content, "orderTimeLabel", 12, grey);
    m_skuLabel = MallPageSupport::label(content, "skuLabel", 12, grey);
    m_skuLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_staffNameLabel = MallPageSupport::label(content, "staffNameLabel", 14, QColor(255, 192, 0));
    m_staffAnswerLabel =
        MallPageSupport::label(content, "staffAnswerLabel", kTextFontSize, QColor(102, 102, 102));
    m_staffAnswerLabel->setWordWrap(true);
    m_staffAnswerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void LSAllEvaluatesCell::setContentDict(const QVariantMap& review) {
    m_review = review;
    RemoteImageLoader::shared()->setImageWithURL(
        m_headImageView, QUrl(ServerAddress::imageServer() + Values::text(review, "headImg")),
        Image::named(kDefaultHead), {}, RemoteImageLoader::RetryFailed);
    m_nameLabel->setText(Values::text(review, "userName"));
    m_contentLabel->setText(Values::text(review, "description"));
    m_orderTimeLabel->setText(QStringLiteral("下单时间:%1").arg(Values::text(review, "rowAddTime")));
    const QVariant sku = review.value(QStringLiteral("skuName"));
    // Only a text that is not empty counts as a kind; a number, null or missing value leaves a
    // single blank in the label.
    const bool hasSku = sku.typeId() == QMetaType::QString && !sku.toString().isEmpty();
    m_skuLabel->setText(hasSku ? QStringLiteral("规格:%1").arg(sku.toString()) : QStringLiteral(" "));
    m_timeLabel->setText(stringForEvaluateTimeLabel(Values::text(review, "appraisalTime")));
    const bool reply = hasReply(review);
    m_staffNameLabel->setText(kStaffName);
    m_staffAnswerLabel->setText(Values::text(review, "comment"));
    // Both labels are filled in either case and only their visibility follows the reply, so a
    // reused cell does not go on showing an earlier answer.
    m_staffNameLabel->setVisible(reply);
    m_staffAnswerLabel->setVisible(reply);
    // New texts need new frames even when the cell keeps its size and so gets no resize event.
    layoutLabels();
}

void LSAllEvaluatesCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutLabels();
}

void LSAllEvaluatesCell::layoutLabels() {
    const int width = qMax(int(textWidth()), 0);
    const int right = kReviewMargin + width;
    // The name ends where the time begins. On a screen 375 wide the text width is 346: the name
    // runs from 65 for 156, and the time starts at 361 - 140 = 221.
    m_nameLabel->setGeometry(kReviewMargin + kHeadSize + 10, 8, width - kHeadSize - 150, kHeadSize);
    m_timeLabel->setGeometry(right - 140, 8, 140, kHeadSize);
    const QString text = m_contentLabel->text();
    // Rounded up so that the last line is not cut. A text without width gets no height, as in
    // rowHeightWithContentDict.
    const int textHeight = measured(text).width() > 0 ? qCeil(measured(text).height()) : 0;
    m_contentLabel->setGeometry(kReviewMargin, kReviewTextTop, width, textHeight);
    const int lineTop = kReviewTextTop + textHeight;
    // The order time is the longer text: the kind bought takes what is left on its right.
    const int timeWidth = qMin(width, 200);
    m_orderTimeLabel->setGeometry(kReviewMargin, lineTop, timeWidth, kInfoLineHeight);
    m_skuLabel->setGeometry(kReviewMargin + timeWidth, lineTop, width - timeWidth, kInfoLineHeight);
    const int replyTop = int(kBaseHeight) + textHeight;
    m_staffNameLabel->setGeometry(kReviewMargin, replyTop, width, kInfoLineHeight);
    m_staffAnswerLabel->setGeometry(kReviewMargin, replyTop + kInfoLineHeight + 4, width,
                                    qCeil(measured(m_staffAnswerLabel->text()).height()));
}

// A text 40 high with an answer 20 high gives 80 + 40 + 28 + 20 + 5 = 173. layoutLabels puts that
// answer at 144 to 164, which leaves 9 below it.
qreal LSAllEvaluatesCell::rowHeightWithContentDict(const QVariantMap& review) {
    const QSizeF text = measured(Values::text(review, "description"));
    const qreal base = text.width() > 0 ? kBaseHeight + text.height() : kBaseHeight;
    if (!hasReply(review)) return base + kBottomGap;
    return base + kReplyGap + measured(Values::text(review, "comment")).height() + kBottomGap;
}

QString LSAllEvaluatesCell::stringForEvaluateTimeLabel(const QString& time) {
    const QDateTime review = DateFormatter::parse(time, kTimePattern);
    if (!review.isValid()) return QString();
    // The day is compared with the clock at the time of the call, so a row keeps its wording until
    // it is filled again.
    switch (DateFormatter::dayOf(review, Clock::now())) {
    case DateFormatter::Day::Today:
        return QStringLiteral("今天 %1").arg(DateFormatter::format(review, QStringLiteral("HH:mm")));
    case DateFormatter::Day::Yesterday:
        return QStringLiteral("昨天 %1").arg(DateFormatter::format(review, QStringLiteral("HH:mm")));
    case DateFormatter::Day::Other:
        break;
    }
    return DateFormatter::format(review, QStringLiteral("yyyy-MM-dd"));
}
