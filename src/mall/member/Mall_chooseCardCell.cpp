#include "Mall_chooseCardCell.h"

#include "MallPageSupport.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"

#include <QLabel>
#include <QUrl>

namespace {
constexpr qreal kSignFontSize = 12;
constexpr qreal kValueFontSize = 26;
constexpr qreal kLogoSide = 45;

// What a coupon's kind shows.
struct CouponKind {
    qint64 typeId;
    const char* name;
    QColor conditionColour;
    const char* background;
    bool signFirst; // "￥%@" with the sign small; otherwise "%@折" with "折" small
};

const CouponKind kCouponKinds[] = {
    {CheckoutCoupon::Discount, "打折券", QColor::fromRgbF(0.318f, 0.612f, 0.616f),
     "public_openDoorRedPrefrenceBG3", false},
    {CheckoutCoupon::FullReduction, "满减券", QColor::fromRgbF(0.502f, 0.357f, 0.529f),
     "public_openDoorRedPrefrenceBG1", true},
    {CheckoutCoupon::CashVoucher, "代金券", QColor::fromRgbF(0.8f, 0.651f, 0.2f),
     "public_openDoorRedPrefrenceBG2", true},
};

// A coupon of another kind has no picture: its card shows this plain colour, on which the white
// texts can be read, and its condition takes it on the white tag.
const QColor kPlainCard(136, 136, 136);

// The value and the kind lie in the half-white column over the picture's light strip, where white
// cannot be read: they take the kind's colour at half its brightness.
QColor valueColour(const QColor& kindColour) {
    return kindColour.darker(200);
}

// The condition's white tag: as wide as its text and a margin, at most `most`.
void fitConditionTag(QLabel* tag, int most) {
    tag->resize(qMin(most, tag->fontMetrics().horizontalAdvance(tag->text()) + 10), tag->height());
}

// A run of rich text in the system font of a size.
QString run(const QString& text, qreal size) {
    return QStringLiteral("<span style=\"font-size:%1pt; white-space:pre;\">%2</span>")
        .arg(size)
        .arg(text.toHtmlEscaped());
}
} // namespace

Mall_chooseCardCell::Mall_chooseCardCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    m_cardBgImageView = MallPageSupport::label(content, "cardBgImageView", 12, Qt::white);
    m_cardBgImageView->setScaledContents(true);
    Layer::of(m_cardBgImageView)->setBackgroundColor(kPlainCard);
    Layer::of(m_cardBgImageView)->setCornerRadius(5);
    Layer::of(m_cardBgImageView)->setMasksToBounds(true);
    m_useView = new QWidget(content);
    m_useView->setObjectName(QStringLiteral("useView"));
    Layer::of(m_useView)->setBackgroundColor(QColor::fromRgbF(1, 1, 1, 0.5));
    m_cardHeaderImageView = MallPageSupport::label(content, "cardHeaderImageView", 12, Qt::white);
    m_cardHeaderImageView->setScaledContents(true);
    Layer::of(m_cardHeaderImageView)->setCornerRadius(kLogoSide / 2);
    Layer::of(m_cardHeaderImageView)->setMasksToBounds(true);
    m_commpanyNameLable = MallPageSupport::label(content, "commpanyNameLable", 15, Qt::white);
    m_useTiaoJianLable = MallPageSupport::label(content, "useTiaoJianLable", 12, Qt::white);
    // The condition, in its kind's colour, on a white tag: on the card's colour it could not be read.
    m_useTiaoJianLable->setAlignment(Qt::AlignCenter);
    Layer::of(m_useTiaoJianLable)->setBackgroundColor(Qt::white);
    Layer::of(m_useTiaoJianLable)->setCornerRadius(3);
    m_dateLable = MallPageSupport::label(content, "dateLable", 11, Qt::white);
    m_numLable = MallPageSupport::label(content, "numLable", kValueFontSize, Qt::white);
    m_numLable->setTextFormat(Qt::RichText);
    m_numLable->setAlignment(Qt::AlignCenter);
    m_cardNameLable = MallPageSupport::label(content, "cardNameLable", 12, Qt::white);
    m_cardNameLable->setAlignment(Qt::AlignCenter);
}

void Mall_chooseCardCell::setSousData(const CheckoutCoupon& sousData) {
    m_sousData = sousData;
    m_cardHeaderImageView->setPixmap(Image::named(kPlaceholder));
    m_commpanyNameLable->setText(sousData.companyname());
    m_useTiaoJianLable->setText(sousData.conditionValue() == 0
                                    ? QStringLiteral("无门槛使用")
                                    : QStringLiteral("满%1可用").arg(sousData.condition()));
    fitConditionTag(m_useTiaoJianLable, m_commpanyNameLable->width());
    RemoteImageLoader::shared()->setImageWithURL(m_cardHeaderImageView, QUrl(sousData.imgUrl()),
                                                 Image::named(kPlaceholder));
    m_dateLable->setText(QStringLiteral("%1-%2").arg(sousData.startDay(), sousData.lastDay()));
    applyKind();
}

void Mall_chooseCardCell::applyKind() {
    // A reused row first loses what the previous coupon's kind showed.
    m_backgroundName.clear();
    m_cardBgImageView->setPixmap(QPixmap());
    m_cardNameLable->clear();
    m_numLable->clear();
    MallPageSupport::setTextColour(m_useTiaoJianLable, kPlainCard);

    const CouponKind* kind = nullptr;
    for (const CouponKind& candidate : kCouponKinds)
        if (candidate.typeId == m_sousData.typeId()) kind = &candidate;
    if (!kind) return;

    m_cardNameLable->setText(QString::fromUtf8(kind->name));
    if (kind->signFirst)
        m_numLable->setText(run(QStringLiteral("￥"), kSignFontSize) +
                            run(m_sousData.lessPrice(), kValueFontSize));
    else
        m_numLable->setText(run(m_sousData.discount(), kValueFontSize) +
                            run(QStringLiteral("折"), kSignFontSize));
    MallPageSupport::setTextColour(m_useTiaoJianLable, kind->conditionColour);
    MallPageSupport::setTextColour(m_numLable, valueColour(kind->conditionColour));
    MallPageSupport::setTextColour(m_cardNameLable, valueColour(kind->conditionColour));
    m_backgroundName = QString::fromLatin1(kind->background);
    m_cardBgImageView->setPixmap(Image::named(m_backgroundName));
}

void Mall_chooseCardCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int right = 90; // the value's column
    m_cardBgImageView->setGeometry(10, 5, w - 20, h - 10);
    m_useView->setGeometry(w - 10 - right, 5, right, h - 10);
    m_cardHeaderImageView->setGeometry(20, (h - int(kLogoSide)) / 2, int(kLogoSide), int(kLogoSide));
    const int textX = 20 + int(kLogoSide) + 10;
    const int textWidth = w - 10 - right - textX - 5;
    m_commpanyNameLable->setGeometry(textX, 12, textWidth, 22);
    m_useTiaoJianLable->setGeometry(textX, 36, textWidth, 18);
    fitConditionTag(m_useTiaoJianLable, textWidth);
    m_dateLable->setGeometry(textX, 56, textWidth, 18);
    m_numLable->setGeometry(w - 10 - right, 12, right, 40);
    m_cardNameLable->setGeometry(w - 10 - right, 54, right, 20);
}
