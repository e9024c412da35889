/*
 * Gives the choice sheet's tests a product, a page and short ways to open and work the sheet. A
 * test builds the product map, changes what it needs, opens the sheet through the shared action
 * view and taps value buttons found by tag. The page stands in for the product page: the sheet
 * reaches it through the SelectTypeDetailPage interface, and the test then reads the labels and
 * the attribute map the sheet wrote. Since the action view is shared, a sheet left open is still
 * there for the next one opened in the same test.
 */
#pragma once

#include "CatalogFixture.h"
#include "mall/catalog/product/LSActionView.h"
#include "mall/catalog/product/LSSelectTypeView.h"
#include "mall/catalog/product/SelectTypeDetailPage.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>
#include <QLineEdit>

// What the choice sheet's tests share: a small product page that holds what the detail sheet
// reads and writes, a product with two value groups, and the sheet opened on the shared host.
namespace SpecSheet {

using namespace CatalogTest;

// Keeps the values in plain members and labels that are never laid out, so a test can compare them
// directly. The getters are const but return the labels themselves, which is how the sheet changes
// their text.
class TestDetailPage final : public ViewController, public SelectTypeDetailPage {
public:
    TestDetailPage() {
        m_sale->setText(QStringLiteral("￥10.00"));
        m_chosen->setText(kChooseHint);
    }
    // The labels have no parent widget, so the page has to delete them itself.
    ~TestDetailPage() override {
        delete m_sale;
        delete m_chosen;
        delete m_old;
    }
    QVariantMap attribute() const override { return m_attribute; }
    void setAttribute(const QVariantMap& attribute) override { m_attribute = attribute; }
    QLabel* saleValue() const override { return m_sale; }
    QLabel* attributeLabel() const override { return m_chosen; }
    QLabel* oldValue() const override { return m_old; }
    QString cartId() const override { return m_cartId; }

    // Public so that a test can set it before it taps add; the sheet sends it as shoppingCartId.
    QString m_cartId;

private:
    QVariantMap m_attribute;
    QLabel* m_sale = new QLabel;
    QLabel* m_chosen = new QLabel;
    QLabel* m_old = new QLabel;
};

// One value of a group: its code first, then the name shown. The codes are what groupInfo joins
// with commas.
inline QVariant value(const char* code, const char* name) {
    return QVariantList{QString::fromUtf8(code), QString::fromUtf8(name)};
}

// 颜色 (红 c1, 蓝 c2) and 尺码 (S s1, M m1); 蓝 M has no entry.
inline QVariantMap sheetProduct(bool inList) {
    // An entry's count goes by a different key in each mode: stock for a sheet opened in a list,
    // specificationsNumber for one opened on the product page.
    const QString stock = inList ? QStringLiteral("stock") : QStringLiteral("specificationsNumber");
    // Prices are in fen, and an entry's sellingPrice is added to the product's. 红 S is 1000 + 100
    // = ￥11.00 and 蓝 S 1000 + 200 = ￥12.00; inside an activity 红 S is 800 + 100 = ￥9.00. With
    // activitiesId empty the 800 is not used.
    return {{"productId", "p9"},
            {"productName", "测试衫"},
            {"productPrice", 1000},
            {"activitiesProductPrice", 800},
            {"activitiesId", ""},
            {"marketPrice", 1500},
            {"limitCount", "-1"},
            {"stock", 30},
            {"ifAddShoppingCart", "Y"},
            {"productTypeCode", "0101"},
            {"productTypeName", "水果生鲜"},
            {"merchantId", "mall"},
            {"activitiesType", "zx"},
            {"productImgUrl", "/mall/p9.png"},
            {"listImg", "/mall/p9.png"},
            {"productSpecificationsList",
             QVariantList{QVariantMap{{"specificationsName", "颜色"},
                                      {"specificationsAttributeArray",
                                       QVariantList{value("c1", "红"), value("c2", "蓝")}}},
                          QVariantMap{{"specificationsName", "尺码"},
                                      {"specificationsAttributeArray",
                                       QVariantList{value("s1", "S"), value("m1", "M")}}}}},
            {"productSpecificationsGroupList",
             QVariantList{
                 QVariantMap{{"groupInfo", "c1,s1"},
                             {"skuCode", "A"},
                             {"sellingPrice", 100},
                             {stock, 9},
                             {"imageUrl", "/mall/a.png"}},
                 QVariantMap{{"groupInfo", "c2,s1"}, {"skuCode", "B"}, {"sellingPrice", 200}, {stock, 10}},
                 QVariantMap{{"groupInfo", "c1,m1"}, {"skuCode", "C"}, {"sellingPrice", 300}, {stock, 5}}}}};
}

// The host makes the sheet and keeps it as its last menu, which is where it is picked up. The host
// takes edit before the callback, the reverse of the order here.
inline LSSelectTypeView* open(const QVariantMap& data, ViewController* page, bool inList,
                              LSSelectTypeView::SelectTypeBlock block = {}, bool edit = false) {
    LSActionView* host = LSActionView::sharedActionView();
    host->showSelectViewWithData(data, page, inList, edit, std::move(block));
    return qobject_cast<LSSelectTypeView*>(host->menus().last());
}

// Null when the sheet has no such value or the tag belongs to something other than a button, so
// callers check it before tapping.
inline QPushButton* valueButton(LSSelectTypeView* sheet, int group, int value) {
    return qobject_cast<QPushButton*>(Tag::find(sheet, LSSelectTypeView::valueTag(group, value)));
}

inline QLabel* tagged(LSSelectTypeView* sheet, int tag) {
    return qobject_cast<QLabel*>(Tag::find(sheet, tag));
}

// Taps the value buttons, given as (group, value) pairs.
inline void choose(LSSelectTypeView* sheet, std::initializer_list<std::pair<int, int>> values) {
    for (const auto& [group, index] : values) {
        QPushButton* button = valueButton(sheet, group, index);
        // QVERIFY returns from this helper only: the test is marked as failed and the remaining
        // pairs stay untapped, but the caller runs on.
        QVERIFY(button);
        tap(button);
    }
}

// The tags come in the order of the sheet's own button list, which a comparison with a fixed list
// relies on.
inline QList<int> chosenTags(LSSelectTypeView* sheet) {
    QList<int> tags;
    for (QPushButton* button : sheet->valueButtons())
        if (button->isChecked()) tags << Tag::of(button);
    return tags;
}

} // namespace SpecSheet
