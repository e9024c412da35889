/*
 * Builds two labels side by side once; setStoreDic() then refills them from the selected village
 * and the given merchant.
 */
#include "shopTitleCell.h"

#include "OrderRowSupport.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Screen.h"
#include "store/UserInfoHelper.h"

#include <QLabel>

shopTitleCell::shopTitleCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace OrderRowSupport;
    setSelectionStyle(SelectionStyle::None);
    const int w = Screen::width();
    whiteCard(contentView(), QRect(0, 1, w, 39));
    m_villageNameLable = label(contentView(), "villageNameLable", 14, kDarkText);
    // The labels share the width without overlap: at w = 320 this one spans 15 to 160 and the
    // other 160 to 305.
    m_villageNameLable->setGeometry(15, 0, w / 2 - 15, 40);
    m_storeNameLable =
        label(contentView(), "storeNameLable", 14, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    m_storeNameLable->setGeometry(w / 2, 0, w / 2 - 15, 40);
}

void shopTitleCell::setStoreDic(const QVariantMap& storeDic) {
    // Read at the time of the call, so a village chosen later shows only after the next
    // setStoreDic().
    const QVariantMap village = UserInfoHelper::share()->getSelectVillageInfo();
    m_villageNameLable->setText(Values::textOrEmpty(village, "des") + QLatin1Char('>'));
    m_storeNameLable->setText(Values::textOrEmpty(storeDic, "storeName"));
}
