#pragma once

#include "AccountFixture.h"
#include "account/PVBindHouseChooseViewController.h"
#include "account/PVBindingHouseVC.h"
#include "platform/ui/navigation/PopupPresenter.h"
#include "sim/estate/DemoEstateServer.h"

namespace AccountTest {

// The five structure fields of the bind page, top to bottom.
inline const QStringList kStructureFields{QStringLiteral("fenqiTfd"), QStringLiteral("buildingTfd"),
                                          QStringLiteral("danyuanTfd"), QStringLiteral("floorTfd"),
                                          QStringLiteral("houseNumTfd")};

// The bind page (or another page of the form) for the village, pushed and loaded (its first
// structure request answered).
template <class Page = PVBindingHouseVC>
inline Page* openBindPage(Stack& stack, DemoEstateServer& base, const QString& vid, const QString& name) {
    selectVillage(vid, name);
    auto* page = stack.push(new Page);
    [&] { QTRY_COMPARE(base.requestsTo("village/struct/load").size(), 1); }();
    [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
    return page;
}

// Opens the list of one field and taps a row of it, as a person does.
inline void chooseInList(BindFormPage* page, const QString& fieldName, int row) {
    tap(field(page->view(), fieldName));
    PVBindHouseChooseViewController* list = page->chooseViewController();
    QTRY_VERIFY(list->mData().size() > row);
    QTRY_VERIFY(!ProgressHUD::isVisible());
    QTRY_COMPARE(PopupPresenter::popupViewControllers(page), QList<ViewController*>{list});
    tapRow(list->tableView(), row);
    QTRY_VERIFY(PopupPresenter::popupViewControllers(page).isEmpty());
}

// The first entry of every level down to a room.
inline void chooseRoom(BindFormPage* page) {
    for (const QString& name : kStructureFields) {
        if (name == QLatin1String("fenqiTfd") && !page->hasPhaseLevel()) continue;
        chooseInList(page, name, 0);
        if (QTest::currentTestFailed()) return;
    }
}

} // namespace AccountTest
