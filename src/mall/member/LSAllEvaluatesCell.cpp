#include "LSAllEvaluatesCell.h"

#include "net/ServerAddress.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "ui/C_lableHight.h"

#include <QLabel>
#include <QLocale>

namespace {
constexpr int kHeadSize = 40;
constexpr int kMargin = 15;
constexpr qreal kTextFontSize = 14;
constexpr qreal kBaseHeight = 80;
constexpr qreal kReplyGap = 28;
constexpr qreal kBottomGap = 5;
// The texts start below the head picture; the order time and the kind bought follow the text.
constexpr int kTextTop = 55;
constexpr int kLineHeight = 20;
const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

qreal textWidth() {
    return Screen::width() - 29;
}

QSizeF measured(const QString& text) {
    return C_lableHight::sizeWith(Font::systemFontOfSize(kTextFontSize), text, QSizeF(textWidth(), 1e6));
}

QString textField(const QVariantMap& review, const char* key) {
    const QVariant value = review.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : Foundation::textOf(value);
}

bool hasReply(const QVariantMap& review) {
    return textField(review, "isReply") == QLatin1String("Y");
}

QLabel* makeLabel(QWidget* parent, const char* name, qreal size, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Font::systemFontOfSize(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}
} // namespace

LSAllEvaluatesCell::LSAllEvaluatesCell(QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    m_headImageView = new QLabel(content);
    m_headImageView->setObjectName(QStringLiteral("headImageView"));
    m_headImageView->setScaledContents(true);
    m_headImageView->setGeometry(kMargin, 8, kHeadSize, kHeadSize);
    Layer* head = Layer::of(m_headImageView);
    head->setCornerRadius(kHeadSize / 2.0);
    head->setMasksToBounds(true);
    const QColor dark(51, 51, 51);
    const QColor grey(153, 153, 153);
    m_nameLabel = makeLabel(content, "nameLabel", 14, dark);
    m_timeLabel = makeLabel(content, "timeLabel", 12, grey);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_contentLabel = makeLabel(content, "contentLabel", kTextFontSize, dark);
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_orderTimeLabel = makeLabel(content, "orderTimeLabel", 12, grey);
    m_skuLabel = makeLabel(content, "skuLabel", 12, grey);
    m_skuLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_staffNameLabel = makeLabel(content, "staffNameLabel", 14, QColor(255, 192, 0));
    m_staffAnswerLabel = makeLabel(content, "staffAnswerLabel", kTextFontSize, QColor(102, 102, 102));
    m_staffAnswerLabel->setWordWrap(true);
    m_staffAnswerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void LSAllEvaluatesCell::setContentDict(const QVariantMap& review) {
    m_review = review;
    RemoteImageLoader::shared()->setImageWithURL(
        m_headImageView, QUrl(ServerAddress::imageServer() + textField(review, "headImg")),
        Image::named(kDefaultHead), {}, RemoteImageLoader::RetryFailed);
    m_nameLabel->setText(textField(review, "userName"));
    m_contentLabel->setText(textField(review, "description"));
    m_orderTimeLabel->setText(QStringLiteral("下单时间:%1").arg(textField(review, "rowAddTime")));
    const QVariant sku = review.value(QStringLiteral("skuName"));
    const bool hasSku = sku.typeId() == QMetaType::QString && !sku.toString().isEmpty();
    m_skuLabel->setText(hasSku ? QStringLiteral("规格:%1").arg(sku.toString()) : QStringLiteral(" "));
    m_timeLabel->setText(stringForEvaluateTimeLabel(textField(review, "appraisalTime")));
    const bool reply = hasReply(review);
    m_staffNameLabel->setText(kStaffName);
    m_staffAnswerLabel->setText(textField(review, "comment"));
    m_staffNameLabel->setVisible(reply);
    m_staffAnswerLabel->setVisible(reply);
    layoutLabels();
}

void LSAllEvaluatesCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutLabels();
}

void LSAllEvaluatesCell::layoutLabels() {
    const int width = qMax(int(textWidth()), 0);
    const int right = kMargin + width;
    m_nameLabel->setGeometry(kMargin + kHeadSize + 10, 8, width - kHeadSize - 150, kHeadSize);
    m_timeLabel->setGeometry(right - 140, 8, 140, kHeadSize);
    const QString text = m_contentLabel->text();
    const int textHeight = measured(text).width() > 0 ? qCeil(measured(text).height()) : 0;
    m_contentLabel->setGeometry(kMargin, kTextTop, width, textHeight);
    const int lineTop = kTextTop + textHeight;
    // The order time is the longer text: the kind bought takes what is left on its right.
    const int timeWidth = qMin(width, 200);
    m_orderTimeLabel->setGeometry(kMargin, lineTop, timeWidth, kLineHeight);
    m_skuLabel->setGeometry(kMargin + timeWidth, lineTop, width - timeWidth, kLineHeight);
    const int replyTop = int(kBaseHeight) + textHeight;
    m_staffNameLabel->setGeometry(kMargin, replyTop, width, kLineHeight);
    m_staffAnswerLabel->setGeometry(kMargin, replyTop + kLineHeight + 4, width,
                                    qCeil(measured(m_staffAnswerLabel->text()).height()));
}

qreal LSAllEvaluatesCell::rowHeightWithContentDict(const QVariantMap& review) {
    const QSizeF text = measured(textField(review, "description"));
    const qreal base = text.width() > 0 ? kBaseHeight + text.height() : kBaseHeight;
    if (!hasReply(review)) return base + kBottomGap;
    return base + kReplyGap + measured(textField(review, "comment")).height() + kBottomGap;
}

QString LSAllEvaluatesCell::stringForEvaluateTimeLabel(const QString& time) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime review = english.toDateTime(time, kTimePattern);
    if (!review.isValid()) return QString();
    const QDateTime now = Clock::now().toLocalTime();
    const auto text = [](const QDateTime& moment, const char* pattern) {
        return moment.toString(QLatin1String(pattern));
    };
    if (text(now, "yyyy-MM-dd") == text(review, "yyyy-MM-dd"))
        return QStringLiteral("今天 %1").arg(text(review, "HH:mm"));
    if (text(now, "yyyy-MM") == text(review, "yyyy-MM") && now.date().day() == review.date().day() + 1)
        return QStringLiteral("昨天 %1").arg(text(review, "HH:mm"));
    return text(review, "yyyy-MM-dd");
}
