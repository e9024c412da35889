/*
 * Builds the two groups of cart controls for a product row and sets them from a product record.
 * build makes the widgets once and hands back a plain struct of pointers; show then runs for each
 * record and changes only visibility and count texts. The struct owns nothing, so a row may keep
 * the pointers itself and put a CartControls together again just to call show, as LSShopCell does.
 */
#include "CartControls.h"

#include "PromotionRowParts.h"
#include "mall/member/MallPageSupport.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/views/Font.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>

namespace {
// The single arg call fills both %1 places, so border and title share the accent colour.
QPushButton* roundButton(QWidget* parent, const char* name, const QString& title) {
    auto* button = MallPageSupport::part<QPushButton>(parent, name);
    button->setText(title);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 12px; color: %1; "
                       "background: white; font-size: 16px; }")
            .arg(MallPageSupport::kAccent.name()));
    return button;
}
} // namespace

CartControls CartControls::build(QWidget* parent) {
    CartControls c;
    c.moreAddToShopCallView = MallPageSupport::part<QWidget>(parent, "moreAddToShopCallView");
    c.moreAddBtn = roundButton(c.moreAddToShopCallView, "moreAddBtn", QStringLiteral("选规格"));
    // Works on the text of roundButton's sheet: "16px" occurs there only as the font size, so
    // border and radius stay. If that size changes there, this replace finds nothing and the title
    // keeps the shared size.
    c.moreAddBtn->setStyleSheet(
        c.moreAddBtn->styleSheet().replace(QLatin1String("16px"), QLatin1String("12px")));
    c.moreAddBtn->setGeometry(26, 3, 64, 24);
    c.moreShopCallLbl = MallPageSupport::part<QLabel>(c.moreAddToShopCallView, "moreShopCallLbl");
    c.moreShopCallLbl->setAlignment(Qt::AlignCenter);
    c.moreShopCallLbl->setStyleSheet(QStringLiteral(
        "QLabel { background: rgb(255, 59, 48); color: white; border-radius: 8px; font-size: 10px; }"));
    // Spans x 82 to 98, so it overlaps the button's right end at 90 and still fits in kWidth.
    // Radius 8 on a 16 square gives a circle.
    c.moreShopCallLbl->setGeometry(82, 0, 16, 16);

    c.oneAddShopCallView = MallPageSupport::part<QWidget>(parent, "oneAddShopCallView");
    c.oneSubShopCallBtnImg = roundButton(c.oneAddShopCallView, "oneSubShopCallBtnImg", QStringLiteral("−"));
    c.oneSubShopCallBtnImg->setGeometry(10, 3, 24, 24);
    // The picture lets touches through to the wider clear button, which spans x 4 to 40 around the
    // picture's 10 to 34.
    c.oneSubShopCallBtnImg->setAttribute(Qt::WA_TransparentForMouseEvents);
    c.oneSubShopCallBtn = MallPageSupport::part<QPushButton>(c.oneAddShopCallView, "oneSubShopCallBtn");
    c.oneSubShopCallBtn->setFlat(true);
    c.oneSubShopCallBtn->setFocusPolicy(Qt::NoFocus);
    c.oneSubShopCallBtn->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; }"));
    c.oneSubShopCallBtn->setGeometry(4, 0, 36, kHeight);
    c.oneShopCallLbl = MallPageSupport::part<QLabel>(c.oneAddShopCallView, "oneShopCallLbl");
    c.oneShopCallLbl->setAlignment(Qt::AlignCenter);
    c.oneShopCallLbl->setFont(Font::systemFontOfSize(14));
    c.oneShopCallLbl->setGeometry(40, 0, 26, kHeight);
    c.oneAddShopCallBtn = roundButton(c.oneAddShopCallView, "oneAddShopCallBtn", QStringLiteral("+"));
    c.oneAddShopCallBtn->setGeometry(68, 3, 24, 24);
    // One more or one less a tap, however quick the taps.
    ActivationGuard::countEveryTap(c.oneSubShopCallBtn);
    ActivationGuard::countEveryTap(c.oneAddShopCallBtn);
    return c;
}

// The number decides whether the product is in the cart, while the label takes the record's own
// text. With "isSingle" "N" and a count of 3, the choose button shows with "3"; with any other
// "isSingle" and a count of 0, only the plus button is left.
void CartControls::show(const QVariantMap& record) const {
    const QString count = Foundation::textOf(record.value(QStringLiteral("productMallNum")));
    const bool inCart = Numbers::saturatedInteger(record.value(QStringLiteral("productMallNum"))) > 0;
    const bool several = Foundation::textOf(record.value(QStringLiteral("isSingle"))) == QLatin1String("N");
    moreAddToShopCallView->setVisible(several);
    oneAddShopCallView->setVisible(!several);
    moreShopCallLbl->setVisible(several && inCart);
    oneShopCallLbl->setVisible(!several && inCart);
    oneSubShopCallBtn->setVisible(!several && inCart);
    oneSubShopCallBtnImg->setVisible(!several && inCart);
    moreShopCallLbl->setText(inCart ? count : QString());
    oneShopCallLbl->setText(inCart ? count : QString());
}
