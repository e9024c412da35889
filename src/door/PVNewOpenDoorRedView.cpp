/*
 * Builds the red-packet card's widgets in code and refills them from a record at each showing.
 * build() makes the children once; showOpenRedView() sets the heights of the coupon and cash
 * parts, fills the parts that were won, and then has layoutCard() place everything. The fill code
 * only records heights and offsets in members, so layoutCard() must run after it; a resize runs it
 * again with the numbers of the last fill. The card draws and reports, but leaves its own size and
 * its closing to others.
 */
#include "PVNewOpenDoorRedView.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "store/NotificationNames.h"

#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>

namespace {
const QString kPlaceholder = QStringLiteral("public_openRedLogoSmall");
const QColor kCashColour(245, 100, 81);
const QColor kYuanColour(102, 102, 102);
const QColor kDarkText(51, 51, 51);
const QColor kCardRed(226, 65, 52);
// At the full height the white part gets 451 - 150 - 16 = 285 points: 10 above the parts, 135 for
// the coupon, 125 for the cash and 15 left below. A part not won takes its height off the card, so
// these margins stay the same.
constexpr int kTitleHeight = 150;
constexpr int kBottomMargin = 16;
constexpr int kPartsTop = 10;

// One coupon kind: its background, kind label and colour, and whether the limit line shows.
struct CouponKind {
    // Compared with the record's "type" as a whole string, case included.
    const char* type;
    const char* background;
    const char* label;
    QColor colour;
    // Also picks the branch in applyKind(): a kind without a limit line is drawn as a gift, and
    // one with it as a discount or an amount.
    bool limitShown;
};
// The types differ from one another, so the order of the rows does not matter. A new row with
// limitShown set would be drawn as a "￥" amount taken from "lessPrice", unless applyKind() gets a
// branch for it.
const CouponKind kKinds[] = {
    {"_card_disc", "public_openDoorRedPrefrenceBG3", "打折券", QColor(112, 197, 198), true},
    {"_card_redu", "public_openDoorRedPrefrenceBG1", "满减券", QColor(204, 149, 214), true},
    {"_card_gold", "public_openDoorRedPrefrenceBG2", "代金券", QColor(204, 166, 51), true},
    {"_card_pres", "public_openDoorRedPrefrenceBG0", "礼品券", QColor(129, 180, 209), false},
};

// The bold face the card's small accents use.
QFont boldFace(qreal size) {
    QFont font = Font::systemFontOfSize(size);
    font.setBold(true);
    return font;
}

// A run of rich text in `font` and `colour`.
QString run(const QString& text, const QFont& font, const QColor& colour) {
    // The text is escaped, so "<" or "&" in a record shows as typed and is not read as markup.
    // "white-space:pre" keeps runs of spaces, which the gift line relies on. The text goes in with
    // the last arg() call, so a "%1" inside it is left alone.
    return QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px; font-weight:%3; color:%4; "
                          "white-space:pre;\">%5</span>")
        .arg(font.family())
        .arg(Font::pointSize(font))
        .arg(font.bold() ? 700 : 400)
        .arg(colour.name(QColor::HexArgb), text.toHtmlEscaped());
}

// Only the WindowText role changes, which is what a plain-text label is drawn with. Text made by
// run() carries its colour in the markup instead.
void setColour(QLabel* view, const QColor& colour) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::WindowText, colour);
    view->setPalette(palette);
}

// Plain text is the default, so that strings from the record are not parsed as markup. build()
// switches the labels that receive run() output to rich text.
QLabel* label(QWidget* parent, const char* name, qreal size = 12, const QColor& colour = Qt::white) {
    auto* view = new QLabel(parent);
    view->setObjectName(QLatin1String(name));
    view->setFont(Font::systemFontOfSize(size));
    view->setTextFormat(Qt::PlainText);
    setColour(view, colour);
    return view;
}

// The picture is stretched to the label's rectangle without keeping its proportions, so
// layoutCard() alone decides its shape.
QLabel* scaledPicture(QWidget* parent, const char* name) {
    auto* view = new QLabel(parent);
    view->setObjectName(QLatin1String(name));
    view->setScaledContents(true);
    return view;
}

QWidget* box(QWidget* parent, const char* name) {
    auto* view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    return view;
}

} // namespace

// The view is returned without a parent, so the caller has to give it one or delete it. The
// constructor is private and leaves the card empty; build() must follow before the card is filled.
PVNewOpenDoorRedView* PVNewOpenDoorRedView::loadFromNib() {
    auto* view = new PVNewOpenDoorRedView;
    view->build();
    return view;
}

PVNewOpenDoorRedView::PVNewOpenDoorRedView() = default;

void PVNewOpenDoorRedView::build() {
    setObjectName(QLatin1String(kNibName));
    // Lets the page behind show through the 20 points left free on each side of the red body and
    // around its rounded corners.
    setAttribute(Qt::WA_TranslucentBackground);

    m_redContentViewOutlet = box(this, "redContentViewOutlet");
    m_redContentViewOutlet->setAttribute(Qt::WA_StyledBackground);
    // The rule names the object, so the red background and the radius stay off the child widgets,
    // which would otherwise take on the parent's style sheet.
    m_redContentViewOutlet->setStyleSheet(
        QStringLiteral("#redContentViewOutlet { background: %1; border-radius: 6px; }").arg(kCardRed.name()));
    m_titleViewLogoImgOutlet = scaledPicture(m_redContentViewOutlet, "titleViewLogoImgOutlet");
    m_titleViewLogoImgOutlet->setPixmap(Image::named(QStringLiteral("openRed_titleLogo")));
    m_closeOpenRedBtnOutlet = new QPushButton(m_redContentViewOutlet);
    m_closeOpenRedBtnOutlet->setObjectName(QStringLiteral("closeOpenRedBtnOutlet"));
    m_closeOpenRedBtnOutlet->setFocusPolicy(Qt::NoFocus);
    m_closeOpenRedBtnOutlet->setFlat(true);
    m_closeOpenRedBtnOutlet->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_closeOpenRedBtnOutlet->setIcon(QIcon(Image::named(QStringLiteral("openRed_close"))));
    m_closeOpenRedBtnOutlet->setIconSize(QSize(26, 26));
    connect(m_closeOpenRedBtnOutlet, &QPushButton::clicked, this, [this] { closeOpenRedBtnListern(); });

    m_downViewOutlet = box(m_redContentViewOutlet, "downViewOutlet");
    // Auto-fill paints the palette's Window colour, so the flag and the white palette below are
    // both needed for the white part.
    m_downViewOutlet->setAutoFillBackground(true);
    QPalette white = m_downViewOutlet->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_downViewOutlet->setPalette(white);

    // The coupon part.
    m_prefrenceRedViewOutlet = box(m_downViewOutlet, "prefrenceRedViewOutlet");
    // Made before its siblings so that it lies beneath them: widgets made later are stacked above
    // earlier ones.
    m_prefrenceRedViewBgImgOutlet = scaledPicture(m_prefrenceRedViewOutlet, "prefrenceRedViewBgImgOutlet");
    m_prefrenceRedBusinessLogoImg = scaledPicture(m_prefrenceRedViewOutlet, "prefrenceRedBusinessLogoImg");
    m_prefrenceRedViewBusinessNameLblOutlet =
        label(m_prefrenceRedViewOutlet, "prefrenceRedViewBusinessNameLblOutlet", 14);
    m_priceViewOutlet = box(m_prefrenceRedViewOutlet, "priceViewOutlet");
    m_prefrenceMoneyLblOutlet = label(m_priceViewOutlet, "prefrenceMoneyLblOutlet");
    // The value mixes two sizes in one line, a large number and a small unit, which needs rich
    // text.
    m_prefrenceMoneyLblOutlet->setTextFormat(Qt::RichText);
    m_prefrenceGiftImgOutlet = scaledPicture(m_prefrenceRedViewOutlet, "prefrenceGiftImgOutlet");
    m_prefrenceGiftMsgLblOutlet = label(m_prefrenceRedViewOutlet, "prefrenceGiftMsgLblOutlet", 13);
    m_prefrenceTypeViewOutlet = box(m_prefrenceRedViewOutlet, "prefrenceTypeViewOutlet");
    m_prefrenceTypeViewOutlet->setAutoFillBackground(true);
    m_prefrenceTypeLblOutlet = label(m_prefrenceTypeViewOutlet, "prefrenceTypeLblOutlet");
    m_prefrenceTypeLblOutlet->setAlignment(Qt::AlignCenter);
    m_prefrenceLimitLblOutlet = label(m_prefrenceRedViewOutlet, "prefrenceLimitLblOutlet");
    m_prefrenceLimitLblOutlet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_prefrenceBusinessLblOutlet = label(m_prefrenceRedViewOutlet, "prefrenceBusinessLblOutlet", 11);
    m_prefrenceBusinessLblOutlet->setTextFormat(Qt::RichText);
    m_prefrenceMsgLblOutlet = label(m_prefrenceRedViewOutlet, "prefrenceMsgLblOutlet", 11);
    m_prefrenceMsgLblOutlet->setAlignment(Qt::AlignCenter);
    m_prefrenceTimeLblOutlet = label(m_prefrenceRedViewOutlet, "prefrenceTimeLblOutlet", 11);
    m_prefrenceTimeLblOutlet->setAlignment(Qt::AlignCenter);
    // Has no text or picture of its own, so the coupon shows through. No click is connected here;
    // the button is reached through pushWebVC().
    m_pushWebVC = new QPushButton(m_prefrenceRedViewOutlet);
    m_pushWebVC->setObjectName(QStringLiteral("pushWebVC"));
    m_pushWebVC->setFocusPolicy(Qt::NoFocus);
    m_pushWebVC->setFlat(true);
    m_pushWebVC->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));

    // The cash part under its divider.
    m_moneyRedViewLineImgOutlet = scaledPicture(m_downViewOutlet, "moneyRedViewLineImgOutlet");
    m_moneyRedViewLineImgOutlet->setPixmap(Image::named(QStringLiteral("openRed_line")));
    m_moneyRedViewOutlet = box(m_downViewOutlet, "moneyRedViewOutlet");
    m_redMoneyLblOutlet = label(m_moneyRedViewOutlet, "redMoneyLblOutlet");
    m_redMoneyLblOutlet->setTextFormat(Qt::RichText);
    m_redMoneyLblOutlet->setAlignment(Qt::AlignCenter);
    m_tavimoBlessLblOutlet = label(m_moneyRedViewOutlet, "tavimoBlessLblOutlet", 15, kDarkText);
    m_tavimoBlessLblOutlet->setAlignment(Qt::AlignCenter);
    m_rebUserAddressLblOutlet = label(m_moneyRedViewOutlet, "rebUserAddressLblOutlet", 12, kYuanColour);
    m_rebUserAddressLblOutlet->setAlignment(Qt::AlignCenter);

    setGeometry(0, 0, Screen::width(), kFullHeight);
    // A hidden widget gets its resize event only when it is shown, so the first layout is asked
    // for directly.
    layoutCard();
}

void PVNewOpenDoorRedView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutCard();
}

void PVNewOpenDoorRedView::layoutCard() {
    // A resize can arrive before build() has made the children, and then there is nothing to
    // place.
    if (!m_redContentViewOutlet) return;
    // On a card 375 wide the red body is 335 and each part 315.
    const int bodyWidth = width() - 40;
    // The parts, and the message, greeting and tips lines in them, are the card's width - 60
    // wide (the card is as wide as the screen).
    const int partWidth = bodyWidth - 20;
    m_redContentViewOutlet->setGeometry(20, 0, bodyWidth, height());
    m_titleViewLogoImgOutlet->setGeometry(bodyWidth / 2 - 80, 24, 160, 100);
    m_closeOpenRedBtnOutlet->setGeometry(bodyWidth - 40, 8, 32, 32);
    // Never negative: a card shorter than 166 points gives the white part no height. With the
    // coupon only, 326 - 166 leaves 160.
    const int downHeight = qMax(0, height() - kTitleHeight - kBottomMargin);
    m_downViewOutlet->setGeometry(10, kTitleHeight, partWidth, downHeight);
    // Only the two bottom corners are rounded (radius 5): the rounded shape reaches above the
    // part, so its top corners fall outside it.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, -5, partWidth, downHeight + 5), 5, 5);
    // The mask clips the child widgets too, so the coupon and cash parts cannot paint over the
    // rounded corners. It is fixed to one size and has to be made again at each layout.
    m_downViewOutlet->setMask(QRegion(shape.toFillPolygon().toPolygon()));

    const int couponHeight = m_prefrenceRedViewHeight;
    m_prefrenceRedViewOutlet->setGeometry(0, kPartsTop, partWidth, couponHeight);
    // A part with no height is hidden as a whole, which hides its children whatever rectangles
    // they get below.
    m_prefrenceRedViewOutlet->setVisible(couponHeight > 0);
    m_prefrenceRedViewBgImgOutlet->setGeometry(0, 0, partWidth, couponHeight);
    m_prefrenceRedBusinessLogoImg->setGeometry(10, 8, 28, 28);
    m_prefrenceRedViewBusinessNameLblOutlet->setGeometry(44, 8, partWidth - 54, 28);
    m_priceViewOutlet->setGeometry(10, 38, 150, 52);
    m_prefrenceMoneyLblOutlet->setGeometry(0, 0, 150, 52);
    // Shares its place with the price view; fillCoupon() and applyKind() keep just one of the two
    // visible.
    m_prefrenceGiftImgOutlet->setGeometry(10, 40, 90, 48);
    m_prefrenceGiftMsgLblOutlet->setGeometry(110, 44, partWidth - 120, 20);
    // The offset is 2 for most coupons and 6 for a gift, which puts the top of this box at 40 or
    // 44. The limit line moves with it, at 64 or 68.
    m_prefrenceTypeViewOutlet->setGeometry(partWidth - 80, 38 + m_prefrenceTypeLocation, 70, 20);
    m_prefrenceTypeLblOutlet->setGeometry(0, 0, 70, 20);
    m_prefrenceLimitLblOutlet->setGeometry(partWidth - 170, 62 + m_prefrenceTypeLocation, 160, 16);
    // "仅限…" just under the dashed line (at 86) of the background, clear of its light panel.
    const int lead = m_prefrenceBusinessLblLeadLocation;
    // For a part 315 wide, a lead of 15 gives a line of 290 points and the gift's lead of 120 one
    // of 185. The line ends at 101, where the tips line begins.
    m_prefrenceBusinessLblOutlet->setGeometry(lead, 88, qMax(0, partWidth - lead - 10), 13);
    m_prefrenceMsgLblOutlet->setGeometry(0, 101, partWidth, 14);
    // Measured from the coupon's bottom edge: 135 - 8 - 14 puts the line at 113, and the gift's
    // margin of 2 puts it at 119.
    m_prefrenceTimeLblOutlet->setGeometry(0, couponHeight - m_prefrenceTimeButtomLocation - 14, partWidth,
                                          14);
    m_pushWebVC->setGeometry(0, 0, partWidth, couponHeight);
    // The button must stay on top of the coupon's labels. A mouse press goes to the topmost child
    // and from there to its parents, not to a sibling underneath.
    m_pushWebVC->raise();

    // The cash part moves up when there is no coupon: its top is at 145 with one and at 10
    // without.
    const int cashTop = kPartsTop + couponHeight;
    m_moneyRedViewLineImgOutlet->setGeometry(10, cashTop, partWidth - 20, 1);
    m_moneyRedViewOutlet->setGeometry(0, cashTop, partWidth, m_moneyRedViewHeight);
    m_moneyRedViewOutlet->setVisible(m_moneyRedViewHeight > 0);
    m_redMoneyLblOutlet->setGeometry(0, 14, partWidth, 52);
    m_tavimoBlessLblOutlet->setGeometry(0, 68, partWidth, 22);
    m_rebUserAddressLblOutlet->setGeometry(0, 94, partWidth, 18);
}

// Starts from the full card and takes off each part that is missing, so the cash alone gives 451 -
// 135 = 316. The height is only returned; the card does not resize itself, and the caller has to
// apply it.
qreal PVNewOpenDoorRedView::showOpenRedView(const QVariantMap& record) {
    qreal contentHeight = kFullHeight;
    QPalette kindBox = m_prefrenceTypeViewOutlet->palette();
    // White at 77 of 255, about 30 percent, so the coupon's background stays visible through the
    // box.
    kindBox.setColor(QPalette::Window, QColor(255, 255, 255, 77));
    m_prefrenceTypeViewOutlet->setPalette(kindBox);
    // The same card is filled again and again, so the line and both heights go back to their full
    // state first; an earlier record may have hidden or collapsed them.
    m_moneyRedViewLineImgOutlet->show();
    m_moneyRedViewHeight = kCashHeight;
    m_prefrenceRedViewHeight = kCouponHeight;

    // A part that is null or missing was not won.
    const QVariant card = record.value(QStringLiteral("card"));
    const QVariant cash = record.value(QStringLiteral("cash"));
    if (Foundation::isNil(card)) {
        contentHeight -= kCouponHeight;
        m_prefrenceRedViewHeight = 0;
        m_moneyRedViewLineImgOutlet->hide();
    }
    if (Foundation::isNil(cash)) {
        contentHeight -= kCashHeight;
        m_moneyRedViewHeight = 0;
    }
    if (!Foundation::isNil(card)) fillCoupon(card.toMap());
    if (!Foundation::isNil(cash)) fillCash(cash.toMap());
    // Must come after both fills, because the coupon's kind decides three of the offsets read
    // there.
    layoutCard();
    return contentHeight;
}

void PVNewOpenDoorRedView::fillCoupon(const QVariantMap& card) {
    m_urlStr = Foundation::textOf(card.value(QStringLiteral("url")));

    // From here to the alignment below, everything a gift coupon changes is put back. Without
    // this, an ordinary coupon shown after a gift would keep the gift's picture and offsets.
    m_prefrenceTypeLocation = 2;
    m_prefrenceLimitLblOutlet->show();
    m_priceViewOutlet->show();
    m_prefrenceGiftImgOutlet->hide();
    m_prefrenceGiftMsgLblOutlet->hide();
    m_prefrenceTimeButtomLocation = 8;
    m_prefrenceBusinessLblLeadLocation = 15;
    m_prefrenceBusinessLblOutlet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // "仅限…": its first two characters in the bold face at 6 points.
    const QString business =
        QStringLiteral("仅限%1").arg(Foundation::textOf(card.value(QStringLiteral("sName"))));
    const QFont ownFont = m_prefrenceBusinessLblOutlet->font();
    m_prefrenceBusinessLblOutlet->setText(run(business.left(2), boldFace(6), Qt::white) +
                                          run(business.mid(2), ownFont, Qt::white));
    m_prefrenceMsgLblOutlet->setText(Foundation::textOf(card.value(QStringLiteral("tips"))));
    // Both dates go in with one arg() call, so a "%2" inside the first is not taken for the place
    // of the second.
    m_prefrenceTimeLblOutlet->setText(QStringLiteral("使用期限：%1至%2")
                                          .arg(Foundation::textOf(card.value(QStringLiteral("st"))),
                                               Foundation::textOf(card.value(QStringLiteral("et")))));
    m_prefrenceRedViewBusinessNameLblOutlet->setText(Foundation::textOf(card.value(QStringLiteral("cname"))));

    const QString minimum = Foundation::textOf(card.value(QStringLiteral("prerequisite")));
    // The minimum is compared as text, so exactly "0" means no minimum; "50" gives "满50可用".
    const QString limit = minimum == QLatin1String("0") ? QStringLiteral("无使用限制")
                                                        : QStringLiteral("满%1可用").arg(minimum);
    // Must follow the lines above: a gift replaces the "仅限…" text, its alignment and the offsets
    // set there.
    applyKind(Foundation::textOf(card.value(QStringLiteral("type"))), card, limit);

    RemoteImageLoader::shared()->setImageWithURL(m_prefrenceRedBusinessLogoImg,
                                                 QUrl(Foundation::textOf(card.value(QStringLiteral("logo")))),
                                                 Image::named(kPlaceholder));
}

// Looks the type up in kKinds, applies the colours and pictures of that row, and then writes the
// value in one of three forms: a discount, an amount or a gift.
void PVNewOpenDoorRedView::applyKind(const QString& type, const QVariantMap& card, const QString& limit) {
    // What a kind shows is cleared first: a coupon of an unknown kind must not show the kind,
    // value and colours of the packet before it.
    m_backgroundName.clear();
    m_prefrenceRedViewBgImgOutlet->setPixmap(QPixmap());
    m_prefrenceTypeLblOutlet->clear();
    m_prefrenceMoneyLblOutlet->clear();
    m_prefrenceLimitLblOutlet->clear();
    setColour(m_prefrenceTypeLblOutlet, Qt::white);
    setColour(m_prefrenceLimitLblOutlet, Qt::white);

    const CouponKind* kind = nullptr;
    for (const CouponKind& candidate : kKinds)
        if (type == QLatin1String(candidate.type)) kind = &candidate;
    // The common lines set by fillCoupon(), such as the shop's name, the tips and the dates, stay
    // on the card for an unknown kind.
    if (!kind) return;

    m_backgroundName = QString::fromLatin1(kind->background);
    m_prefrenceRedViewBgImgOutlet->setPixmap(Image::named(m_backgroundName));
    m_prefrenceTypeLblOutlet->setText(QString::fromUtf8(kind->label));
    setColour(m_prefrenceTypeLblOutlet, kind->colour);
    setColour(m_prefrenceLimitLblOutlet, kind->colour);
    if (kind->limitShown)
        m_prefrenceLimitLblOutlet->setText(limit);
    else
        m_prefrenceLimitLblOutlet->hide();

    const QFont big = Font::systemFontOfSize(45);
    if (type == QLatin1String("_card_disc")) {
        const QVariant discount = card.value(QStringLiteral("discount"));
        const QString d = Foundation::textOf(discount);
        // One character is shown as it is, so "8" gives "8折" and not "8.0折". Longer values are
        // written with one decimal: "8.5" gives "8.5折" and "10" gives "10.0折".
        const QString value = d.size() > 1
                                  ? QStringLiteral("%1折").arg(Numbers::realValue(discount), 0, 'f', 1)
                                  : QStringLiteral("%1折").arg(d);
        // The unit is the last character, so "8.5折" splits into a large "8.5" and a small "折".
        m_prefrenceMoneyLblOutlet->setText(run(value.chopped(1), big, Qt::white) +
                                           run(value.right(1), boldFace(10), Qt::white));
    } else if (kind->limitShown) {
        const QString value =
            QStringLiteral("￥%1").arg(Foundation::textOf(card.value(QStringLiteral("lessPrice"))));
        // Here the sign comes first, so "￥5" splits into a small "￥" and a large "5".
        m_prefrenceMoneyLblOutlet->setText(run(value.left(1), boldFace(10), Qt::white) +
                                           run(value.mid(1), big, Qt::white));
    } else {
        // The gift: its count in place of "仅限…", its picture and its line in place of the value.
        const QString number = Foundation::textOf(card.value(QStringLiteral("giftNum")));
        const QString unit = Foundation::textOf(card.value(QStringLiteral("giftUnit")));
        // Overwrites the text fillCoupon() has just set. The three trailing spaces count in the
        // centring and push the text slightly to the left.
        m_prefrenceBusinessLblOutlet->setText(run(QStringLiteral("%1%2   ").arg(number, unit),
                                                  m_prefrenceBusinessLblOutlet->font(), Qt::white));
        m_prefrenceBusinessLblOutlet->setAlignment(Qt::AlignCenter);
        m_prefrenceTypeLocation = 6;
        m_priceViewOutlet->hide();
        m_prefrenceGiftImgOutlet->show();
        RemoteImageLoader::shared()->setImageWithURL(
            m_prefrenceGiftImgOutlet, QUrl(Foundation::textOf(card.value(QStringLiteral("icon")))),
            Image::named(kPlaceholder));
        m_prefrenceTimeButtomLocation = 2;
        m_prefrenceGiftMsgLblOutlet->show();
        // A "gifName" of 鲜花, a number of 1 and a unit of 束 give "可兑换鲜花1束". One arg() call keeps
        // percent signs in the name from being replaced.
        m_prefrenceGiftMsgLblOutlet->setText(
            QStringLiteral("可兑换%1%2%3")
                .arg(Foundation::textOf(card.value(QStringLiteral("gifName"))), number, unit));
        // Starts the count line to the right of the gift picture, which ends at 10 + 90 = 100.
        m_prefrenceBusinessLblLeadLocation = 120;
    }
}

void PVNewOpenDoorRedView::fillCash(const QVariantMap& cash) {
    // "元" is added last, so cutting off one character always separates the amount from its unit,
    // however long the amount is.
    const QString amount =
        Money::fromYuan(cash, "price").yuanText() + QStringLiteral("元");
    m_redMoneyLblOutlet->setText(run(amount.chopped(1), Font::systemFontOfSize(35), kCashColour) +
                                 run(amount.right(1), boldFace(13), kYuanColour));
    m_tavimoBlessLblOutlet->setText(Foundation::textOf(cash.value(QStringLiteral("wel"))));
    m_rebUserAddressLblOutlet->setText(Foundation::textOf(cash.value(QStringLiteral("tips"))));
}

void PVNewOpenDoorRedView::closeOpenRedBtnListern() {
    // The card neither hides nor deletes itself here; whoever observes the notification does the
    // closing.
    NotificationCenter::defaultCenter()->post(NotificationNames::CloseOpenDoorRed);
}
