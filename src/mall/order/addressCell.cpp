/*
 * Builds the address row from two full-size white panels laid over each other, the prompt below
 * and the address above. Both are made once in the constructor; afterwards setAddressMessDic()
 * fills the upper one and switches the row's state by showing or hiding it alone.
 */
#include "addressCell.h"

#include "OrderRowSupport.h"
#include "mall/member/DeliveryAddress.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

namespace {
constexpr int kHeight = 70;

// A small picture at the frame.
void picture(QWidget* parent, const QString& name, const QRect& frame) {
    auto* view = new QLabel(parent);
    view->setScaledContents(true);
    view->setPixmap(Image::named(name));
    view->setGeometry(frame);
}

// The white background hides what lies beneath, which is what lets one panel cover the other.
QWidget* panel(QWidget* parent, const char* name) {
    auto* view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setAttribute(Qt::WA_StyledBackground, true);
    view->setStyleSheet(QStringLiteral("background: white;"));
    view->setGeometry(0, 0, Screen::width(), kHeight);
    return view;
}
} // namespace

addressCell::addressCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace OrderRowSupport;
    setSelectionStyle(SelectionStyle::None);
    const int w = Screen::width();
    m_noAddressView = panel(contentView(), "noAddressView");
    picture(m_noAddressView, QStringLiteral("index_address"), QRect(15, 25, 20, 20));
    QLabel* prompt = label(m_noAddressView, "noAddressLable", 15, kDarkText);
    prompt->setText(kNoAddress);
    prompt->setGeometry(45, 0, w - 90, kHeight);
    picture(m_noAddressView, QStringLiteral("arrow_right"), QRect(w - 25, 28, 10, 14));

    // Created after the prompt's panel, so it stacks above it; swapping the two would leave the
    // prompt covering the address.
    m_addressView = panel(contentView(), "addressView");
    picture(m_addressView, QStringLiteral("index_address"), QRect(15, 25, 20, 20));
    m_userNameLable = label(m_addressView, "userNameLable", 15, kDarkText);
    m_userNameLable->setGeometry(45, 10, 150, 22);
    m_phoneLable = label(m_addressView, "phoneLable", 15, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    // The right edge is w - 35, ten points short of the arrow at w - 25. At a width of 400 the
    // phone spans 215 to 365 and the arrow starts at 375.
    m_phoneLable->setGeometry(w - 185, 10, 150, 22);
    m_addressLable = label(m_addressView, "addressLable", 13, kGreyText);
    m_addressLable->setGeometry(45, 36, w - 80, 22);
    picture(m_addressView, QStringLiteral("arrow_right"), QRect(w - 25, 28, 10, 14));
    m_addressView->hide();
}

void addressCell::setAddressMessDic(const QVariantMap& addressMessDic) {
    if (addressMessDic.isEmpty()) {
        // The labels keep their old texts while hidden; the next record that is not empty
        // overwrites all three before the panel shows again.
        m_addressView->hide();
        return;
    }
    using namespace DeliveryAddress;
    m_userNameLable->setText(Values::textOrEmpty(addressMessDic, Consignee));
    m_phoneLable->setText(Values::textOrEmpty(addressMessDic, Phone));
    m_addressLable->setText(Values::textOrEmpty(addressMessDic, VillageName) +
                            Values::textOrEmpty(addressMessDic, HouseNumber));
    m_addressView->show();
}
