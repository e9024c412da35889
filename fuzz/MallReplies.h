#pragma once

// What the mall reply targets share: the app as a resident uses the mall (logged in, a village
// chosen, every server on loopback where nothing listens, so that a page that loads or a row that
// fetches its picture sends nothing off the machine), replies made as the mall API server's
// envelope carries them, and a page's rows laid out as scrolling shows them.
#include "FuzzSupport.h"
#include "mall/catalog/MallCatalogScenes.h"
#include "net/EndpointTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Screen.h"
#include "sim/LoopbackEndpoints.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/UiNibs.h"

#include <QJsonDocument>
#include <initializer_list>

namespace MallReplies {

inline const QString kUserId = QStringLiteral("10001");
inline const QString kVillageId = QStringLiteral("101");

// Before each input, after Fuzz::freshState().
inline void setUp() {
    static const bool onLoopback = [] {
        EndpointTable::reset();
        LoopbackEndpoints::apply(LoopbackEndpoints::OwnPorts::PickedAtBind);
        return true;
    }();
    Q_UNUSED(onLoopback);
    UserInfoHelper* user = UserInfoHelper::share();
    user->saveUserInfoWith({{QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), kUserId}}},
                            {QStringLiteral("bind"), QVariantList{}}});
    user->saveSelectVillageDic(
        {{QStringLiteral("vid"), kVillageId}, {QStringLiteral("des"), QStringLiteral("栖木花园")}});
    UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
}

// The app as a resident uses the mall, once per process, for a target whose readers read only the
// reply: a fresh state, requests kept on loopback, then setUp().
inline void setUpOnce() {
    static const bool ready = [] {
        Fuzz::freshState();
        Fuzz::keepRequestsOnLoopback();
        setUp();
        return true;
    }();
    Q_UNUSED(ready);
}

// Pages as a resident opens them, once per process, for a target that reads their replies: the
// rows' and views' designs registered as the app does at launch, each page's view loaded at the
// screen's size, then the loads they started as they opened ended (and the resident set up again).
inline void openPages(std::initializer_list<ViewController*> pages) {
    registerUiNibs();
    registerMallCatalogScenes();
    for (ViewController* page : pages) {
        page->loadViewIfNeeded();
        page->view()->resize(Screen::width(), Screen::height());
    }
    Fuzz::relaunch();
    setUp();
}

// After each input, with its pages gone: the requests they sent (a page's load, its rows' pictures)
// end with the clients that sent them, as at the next launch, so that none is still running when
// the process exits.
inline void endRequests() {
    Fuzz::relaunch();
}

// The body of a reply in the mall API server's envelope.
inline QByteArray envelope(const QVariant& data, int code = 200) {
    return QJsonDocument::fromVariant(
               QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("data"), data}})
        .toJson(QJsonDocument::Compact);
}
inline QByteArray refusal(int code, const QString& message) {
    return QJsonDocument::fromVariant(
               QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("msg"), message}})
        .toJson(QJsonDocument::Compact);
}

// Scrolls to every row the data source gives (up to `limit` rows), as a person would; false when a
// row it counts cannot be shown.
inline bool showEveryRow(TableView* table, TableViewDataSource* source, int limit = 200) {
    int shown = 0;
    const int sections = source->numberOfSections(table);
    for (int section = 0; section < sections; ++section) {
        const int rows = source->numberOfRowsInSection(table, section);
        for (int row = 0; row < rows; ++row) {
            if (++shown > limit) return true;
            table->scrollToRowAtIndexPath({section, row}, TableView::ScrollPosition::Middle, false);
            if (!table->cellForRowAtIndexPath({section, row})) return false;
        }
    }
    return true;
}

} // namespace MallReplies
