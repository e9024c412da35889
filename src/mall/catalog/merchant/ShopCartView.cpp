/*
 * Builds the basket bar and keeps its total, pay button and badge in line with the values its
 * owner passes in. The constructor lays out the widgets in their empty state and makes the bar a
 * child of a new PopOutView, which itself belongs to inView. Afterwards setBadgeValue stores the
 * count and setTotalPrice picks the empty or the filled look from both the total and that stored
 * count, so the badge has to be set first. bounceShopCartBtn works from the button frame saved
 * during construction.
 */
#include "ShopCartView.h"

#include "OrderDetailListView.h"
#include "PopOutView.h"
#include "platform/foundation/Money.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Hairline.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "ui/BadgeView.h"

#include <QFontMetrics>

namespace {
const QColor kCustomOrange = QColor::fromRgbF(0.976f, 0.384f, 0.125f);
const QColor kAmberText = QColor::fromRgbF(0.98f, 0.626f, 0.045f);
const QColor kAmberButton = QColor::fromRgbF(1, 0.753f, 0);
const QColor kGreyText = QColor::fromRgbF(0.498f, 0.498f, 0.498f);
const QColor kLightGrey = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
constexpr int kButtonWidth = 91;
// Two buttons of 91 take 182, which leaves a gap of 12 between the total and the pay button.
constexpr int kTotalRightSpace = 194;
constexpr int kListHeight = 50;
constexpr qreal kLineThickness = 0.5;

QFont boldSystemFont(qreal size) {
    QFont font = Font::systemFontOfSize(size);
    font.setBold(true);
    return font;
}

// name() writes the colour as #rrggbb, so any alpha in it is lost.
void setLabelColour(QLabel* label, const QColor& colour) {
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colour.name()));
}
} // namespace

ShopCartView::ShopCartView(const QRect& frame, QWidget* inView)
    : m_parentView(inView) {
    setObjectName(QStringLiteral("shopCartView"));
    setGeometry(frame);
    const int width = frame.width();
    const int parentHeight = inView ? inView->height() : Screen::height();

    // Half a point of white 0.973 along the top edge: a label half a point high, its border a
    // quarter point on each side.
    m_line = new Hairline(kLineThickness, QColor::fromRgbF(0.973f, 0.973f, 0.973f), this);
    m_line->setObjectName(QStringLiteral("shopCartLine"));
    m_line->setGeometry(0, 0, Screen::width(), 1);

    m_totalPriceLabel = new QLabel(kEmptyText, this);
    m_totalPriceLabel->setObjectName(QStringLiteral("totalPriceLabel"));
    // A provisional frame: sizeTotalLabel replaces all of it except the y of 20.
    m_totalPriceLabel->setGeometry(70, 20, width, 30);
    m_totalPriceLabel->setFont(Font::systemFontOfSize(13));
    setLabelColour(m_totalPriceLabel, kGreyText);
    sizeTotalLabel();

    m_dingZhiButton = new QPushButton(kCustomTitle, this);
    m_dingZhiButton->setObjectName(QStringLiteral("dingZhiButton"));
    m_dingZhiButton->setGeometry(width - kButtonWidth, 0, kButtonWidth, kHeight);
    m_dingZhiButton->setFont(Font::systemFontOfSize(14));
    setButtonLook(m_dingZhiButton, kCustomOrange, Qt::white);

    m_payButton = new QPushButton(kChooseTitle, this);
    m_payButton->setObjectName(QStringLiteral("payButton"));
    m_payButton->setGeometry(width - 2 * kButtonWidth, 0, kButtonWidth, kHeight);
    m_payButton->setFont(boldSystemFont(14));
    setButtonLook(m_payButton, kLightGrey, Qt::white);
    // Together with the grey look and kChooseTitle this matches the empty branch of setTotalPrice;
    // the two have to be changed together.
    m_payButton->setEnabled(false);

    m_shopCartBtn = new QPushButton(this);
    m_shopCartBtn->setObjectName(QStringLiteral("shopCartBtn"));
    m_shopCartBtn->setGeometry(10, 0, 50, kHeight);
    // The resting frame, saved because the button's own geometry is in motion during a bounce.
    m_shopCartBtnFrame = m_shopCartBtn->geometry();
    m_shopCartBtn->setIcon(QIcon(Image::named(QStringLiteral("mallHaveChooseShopCall"))));
    m_shopCartBtn->setIconSize(QSize(30, 30));
    m_shopCartBtn->setFlat(true);
    m_shopCartBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    for (QPushButton* button : {m_shopCartBtn.data(), m_payButton.data(), m_dingZhiButton.data()})
        button->setFocusPolicy(Qt::NoFocus);
    connect(m_shopCartBtn, &QPushButton::clicked, this, &ShopCartView::shopCartClicked);

    // Made but never placed on screen: nothing opens the pop-up.
    m_detailListView = std::make_unique<OrderDetailListView>(
        QRect(0, parentHeight - kListHeight - kHeight, width, kListHeight), GoodsModelList(), true);

    // Covers inView except for a strip of kHeight at the bottom, the height of the bar.
    m_popOutView = new PopOutView(QRect(0, 0, Screen::width(), parentHeight - kHeight), inView);
    m_popOutView->setShopCartView(this);
    // From here on the pop-out view owns the bar and deletes it with itself. Changing the parent
    // also hides a widget, so the bar needs a show() before it can appear.
    setParent(m_popOutView);
    // Set before show(), because a new PopOutView starts at alpha 1 and would otherwise dim the
    // page.
    m_popOutView->setAlpha(0);
    m_popOutView->show();

    // A child of the button, so it moves along when the button bounces. The button is 50 wide,
    // which puts the badge at x 35, near the top right corner.
    m_badgeView = new BadgeView(QRect(m_shopCartBtn->width() - 15, 5, 14, 14), QString(), m_shopCartBtn);
    m_badgeView->setObjectName(QStringLiteral("shopCartBadge"));
    m_badgeView->hide();

    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#shopCartView { background: white; }"));
    m_isOpen = false;
}

// Defined here, where OrderDetailListView is a complete type, as deleting the owned list requires.
ShopCartView::~ShopCartView() = default;

PopOutView* ShopCartView::popOutView() const {
    return m_popOutView;
}

void ShopCartView::setButtonLook(QPushButton* button, const QColor& background, const QColor& title) {
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: %1; color: %2; }")
                              .arg(background.name(), title.name()));
}

// Fits the label to its text and keeps its right edge fixed, so a longer amount grows to the left.
// With a bar 375 wide and a text needing 60, x is 375 - 194 - 60 = 121 and the right edge stays at
// 181. It measures the current font and text, so it must run after both are set.
void ShopCartView::sizeTotalLabel() {
    const QFontMetrics metrics(m_totalPriceLabel->font());
    const QSize size(metrics.horizontalAdvance(m_totalPriceLabel->text()) + 1, metrics.height());
    m_totalPriceLabel->setGeometry(width() - kTotalRightSpace - size.width(), m_totalPriceLabel->y(),
                                   size.width(), size.height());
}

// Updates the badge alone; the pay button follows at the next setTotalPrice. Values below 1 are
// stored but hide the badge.
void ShopCartView::setBadgeValue(qint64 value) {
    m_badgeValue = value;
    const QString text = QString::number(value);
    m_badgeView->setBadgeValue(text);
    m_badgeView->textLabel()->setText(text);
    m_badgeView->setHidden(value < 1);
}

void ShopCartView::setTotalPrice(Money total) {
    m_inTotal = total;
    // Either value is enough: two goods with a total of 0 still enable the pay button and show the
    // zero amount. The empty look needs a total not above zero and a count not above zero.
    if (m_inTotal > Money() || m_badgeValue > 0) {
        m_totalPriceLabel->setFont(Font::systemFontOfSize(14));
        setLabelColour(m_totalPriceLabel, kAmberText);
        m_totalPriceLabel->setText(m_inTotal.text());
        m_payButton->setEnabled(true);
        m_payButton->setText(kBuyTitle);
        setButtonLook(m_payButton, kAmberButton, Qt::white);
    } else {
        setLabelColour(m_totalPriceLabel, kGreyText);
        m_totalPriceLabel->setText(kEmptyText);
        m_totalPriceLabel->setFont(Font::systemFontOfSize(13));
        m_payButton->setEnabled(false);
        m_payButton->setText(kChooseTitle);
        setButtonLook(m_payButton, kLightGrey, Qt::white);
    }
    sizeTotalLabel();
    m_shopCartBtn->setEnabled(true);
}

// Shrinks the button to 80 percent around its centre, a width of 50 becoming 40, then grows it
// back. Both frames come from the saved one, so calls that overlap do not make the button smaller
// each time.
void ShopCartView::bounceShopCartBtn() {
    const QRect full = m_shopCartBtnFrame;
    QRect shrunk(QPoint(), QSize(qRound(full.width() * 0.8), qRound(full.height() * 0.8)));
    shrunk.moveCenter(full.center());
    const QPointer<QPushButton> button(m_shopCartBtn);
    // The second half starts when the first has finished; the button may be gone by then, hence
    // the guarded pointer.
    Animation::animate(kBounceSeconds, {Animation::frame(button, shrunk)}, [button, full] {
        if (button) Animation::animate(kBounceSeconds, {Animation::frame(button, full)});
    });
}
