/*
 * Loads the life-service categories once a village is known, and shows the load-fail view with a
 * fitting text when there is no list to show. loadData checks the village and getAllFuWuType sends
 * the request. reloadData either repeats the request or opens the village picker, whose answer
 * leads back to loadData.
 */
#include "LSPVLivingServiceViewController.h"

#include "account/PVchangeResidentialViewController.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"

#include <QAbstractButton>
#include <QPointer>

namespace {
const QString kNoVillage = QStringLiteral("未选择小区");
const QString kComingSoon = QStringLiteral("即将上线，敬请期待");
const QString kBadData = QStringLiteral("数据异常");
const QString kNoNetwork = QStringLiteral("网络异常，请稍后再试");
const QString kReload = QStringLiteral("重新加载");
} // namespace

LSPVLivingServiceViewController::LSPVLivingServiceViewController(QObject* parent)
    : PVBaseViewController(parent) {}

LSPVLivingServiceViewController::~LSPVLivingServiceViewController() = default;

void LSPVLivingServiceViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("生活服务"));
    loadData();
}

// Hides an earlier fail view before deciding again; without a village no request is sent.
void LSPVLivingServiceViewController::loadData() {
    if (LoadFailView* fail = loadFaildView()) fail->hide();
    if (m_vid.isEmpty()) {
        addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 0, kNoVillage, kChooseVillageTitle);
        return;
    }
    getAllFuWuType();
}

void LSPVLivingServiceViewController::getAllFuWuType() {
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    const QPointer<AppHTTPClient> weakClient(client);
    ProgressHUD::show(QString(), UserAPI::kBusyStatus, [weakClient] {
        if (weakClient) weakClient->cancelAll();
    });
    const QPointer<LSPVLivingServiceViewController> self(this);
    client->POST(kCategoriesPath, QVariant(), [self](const QVariant& reply, const HttpError& error) {
        // Dismissed before the page is checked, since the busy indicator would otherwise stay up
        // when the page was destroyed during the request.
        ProgressHUD::dismiss();
        if (!self) return;
        const int width = Screen::width();
        const int height = Screen::height() - 64;
        if (error.isError()) {
            self->addloadfaildViewWithYPoint(1, width, height, 1, kNoNetwork, kReload);
            return;
        }
        // The server answered but refused, so the text differs from the network case and no button
        // title is passed.
        if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
            self->addloadfaildViewWithYPoint(0, 0, width, height, 0, kBadData, QString());
            return;
        }
        // A reply whose data is missing or not a list becomes an empty list and so ends in the
        // coming-soon text.
        self->m_tableViewData = reply.toMap().value(ReplyEnvelope::Data).toList();
        if (self->m_tableViewData.isEmpty())
            self->addloadfaildViewWithYPoint(0, 0, width, height, 0, kComingSoon, QString());
    });
}

void LSPVLivingServiceViewController::reloadData(QAbstractButton* sender) {
    // The button's title tells the two cases apart, so loadData must pass this same constant; a
    // null sender counts as a plain reload.
    if (!sender || sender->text() != kChooseVillageTitle) {
        getAllFuWuType();
        return;
    }
    ViewController* next = Storyboard::instantiate(QStringLiteral("MainStoryboard"),
                                                   QStringLiteral("ChangeResidentialViewController"));
    auto* picker = qobject_cast<PVchangeResidentialViewController*>(next);
    if (!picker || !navigationController()) {
        // The page was not pushed, so nothing else owns it; deleting a null pointer does nothing.
        delete next;
        return;
    }
    picker->setToVc(PVchangeResidentialViewController::kLivingServiceVC);
    navigationController()->pushViewController(picker, true);
    const QPointer<LSPVLivingServiceViewController> self(this);
    picker->setBlock([self](const QString&, const QString& villageId) {
        if (!self) return;
        self->m_vid = villageId;
        // Goes through loadData rather than straight to the request, so that the no-village view
        // is hidden and the new id is checked.
        self->loadData();
    });
}
