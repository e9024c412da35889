#include "PropertyListPage.h"

#include "PropertyLook.h"
#include "account/AccountSupport.h"
#include "account/PVBindingHouseVC.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "store/House.h"
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"
#include "ui/SharedScenes.h"
#include "ui/UIAlertTool.h"

#include <QPointer>
#include <QPushButton>

namespace PropertyListPage {

bool hasBoundHouse() {
    return !UserInfoHelper::share()->getBindInfo().isEmpty();
}

void decorate(TableView* table, std::function<void()> refresh, std::function<void()> loadMore) {
    auto* header = PropertyLook::filled(nullptr, PropertyLook::stripColor());
    header->resize(Screen::width(), 5);
    table->setTableHeaderView(header);
    table->setTableFooterView(new QWidget);
    table->setRefreshHeader(new RefreshHeader(std::move(refresh)));
    table->setRefreshFooter(new RefreshFooter(std::move(loadMore)));
}

BarButtonItem* addItem(ViewController* page, const char* objectName,
                       std::function<void(QAbstractButton*)> action) {
    auto* button = new QPushButton(QStringLiteral("添加"));
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFixedSize(50, 24);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(13));
    PropertyLook::setTextColor(button, QColor::fromRgbF(0.188f, 0.125f, 0.11f));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    QObject::connect(button, &QPushButton::clicked, page, [button, action] { action(button); });
    return BarButtonItem::withCustomView(button, page);
}

void takePage(TableView* table, QVariantList& rows, const QVariantList& received, int pageNo) {
    if (pageNo == 1)
        rows = received;
    else
        rows.append(received);
    table->reloadData();
    if (pageNo == 1) table->setContentOffset(QPointF(0, -table->contentInset().top()));
}

void goToBind(ViewController* page) {
    ViewController* binding = Storyboard::instantiate(SharedScenes::kBindingHouse);
    if (!binding || !page->navigationController()) return;
    if (auto* bind = qobject_cast<PVBindingHouseVC*>(binding))
        bind->setVillageId(UserInfoHelper::share()->getSelectVillageId());
    page->navigationController()->pushViewController(binding, true);
}

UserAPI::Block sendCompletion(ViewController* page, QAbstractButton* button, const AccountReply::Rules& rules,
                              const QString& doneText, std::function<void()> leave) {
    const QPointer<ViewController> self(page);
    const UserAPI::Block tell =
        AccountReply::completion(page, rules, [self, doneText, leave](const QVariantMap&) {
            ProgressHUD::showSuccess(doneText, 1.0);
            Timer::after(0.5, self, leave);
        });
    const QPointer<QAbstractButton> sent(button);
    return [sent, tell](const QVariant& reply, const HttpError& error) {
        if (sent && (error || ReplyEnvelope::code(reply) != ReplyEnvelope::Success)) sent->setEnabled(true);
        tell(reply, error);
    };
}

void loadBindList(ViewController* page, const QString& userId,
                  std::function<void(bool ok, const QVariantList& houses)> loaded) {
    const QPointer<ViewController> self(page);
    RequestIndicator::show(UserAPI::getBindsWithUserId(
        userId, [self, loaded = std::move(loaded)](const QVariant& reply, const HttpError& error) {
            if (!self) return;
            ProgressHUD::dismiss(self);
            const int code = error ? -1 : ReplyEnvelope::code(reply);
            if (code == ReplyEnvelope::LoginTakenOver) {
                UIAlertTool::showLoginOutAlertView(self, {}, {}, true);
                return;
            }
            const bool ok = code == ReplyEnvelope::Success;
            loaded(ok, ok ? Values::list(reply.toMap(), ReplyEnvelope::Result) : QVariantList());
        }));
}

QVariantMap inSelectedVillage(const QVariantList& entries) {
    const QString selected = UserInfoHelper::share()->getSelectVillageId();
    for (const QVariant& entry : entries) {
        if (House::fromServer(entry.toMap()).villageId() == selected) return entry.toMap();
    }
    return entries.first().toMap();
}

} // namespace PropertyListPage
