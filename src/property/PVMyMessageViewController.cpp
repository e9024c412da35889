#include "PVMyMessageViewController.h"

#include "LSMyMessageViewController.h"
#include "PVGongGaoViewController.h"
#include "PropertyScenes.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/UserDefaultsKeys.h"
#include "ui/Bootstrap.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kButtonWidth = 250;
constexpr int kButtonHeight = 41;
constexpr qreal kButtonRadius = 20.5;
constexpr int kBadgeHeight = 14;

struct Entry {
    const char* name;
    const char* title;
    int tag;
    QRgb colour;
};
const Entry kEntries[] = {
    {"gongGaoBtn", "小区公告", 5, 0xFABE32},
    {"systemMsgBtn", "系统消息", 6, 0x51C890},
    {"warnMsgBtn", "设备报警", 7, 0xFF7C8D},
    {"mallMsgBtn", "商城消息", 8, 0x71B8E6},
};
const char* const kBadgeNames[] = {"countLabel_1", "countLabel_2", "countLabel_3", "countLable_4"};
// The list counters, by their part of "base".
const QString* const kListCounters[] = {&UserDefaultsKeys::UnReadGongGaoMsgNum,
                                        &UserDefaultsKeys::UnReadSystemMsgNum,
                                        &UserDefaultsKeys::UnReadDeviceMsgNum};

void showBadge(QLabel* badge, const QString& text) {
    const bool shown = Numbers::saturatedInteger(text) != 0;
    badge->setVisible(shown);
    if (!shown) return;
    badge->setText(text);
    const int width = qMax(kBadgeHeight, badge->fontMetrics().horizontalAdvance(text) + 8);
    badge->resize(width, kBadgeHeight);
}
} // namespace

PVMyMessageViewController::PVMyMessageViewController(QObject* parent)
    : PVBaseViewController(parent) {}

QLabel* PVMyMessageViewController::badge(int index) const {
    const QLabel* const badges[] = {m_countLabel_1, m_countLabel_2, m_countLabel_3, m_countLable_4};
    return index >= 0 && index < 4 ? const_cast<QLabel*>(badges[index]) : nullptr;
}

// The scene: the four buttons one below the other, each with its badge at its top right.
void PVMyMessageViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    QPointer<QPushButton>* buttons[] = {&m_gongGaoBtn, &m_systemMsgBtn, &m_warnMsgBtn, &m_mallMsgBtn};
    QPointer<QLabel>* badges[] = {&m_countLabel_1, &m_countLabel_2, &m_countLabel_3, &m_countLable_4};
    const int left = (Screen::width() - kButtonWidth) / 2;
    for (int index = 0; index < 4; ++index) {
        const Entry& entry = kEntries[index];
        auto* button = new QPushButton(QString::fromUtf8(entry.title), view);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setFont(Font::systemFontOfSize(16));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(left, 50 + index * 75, kButtonWidth, kButtonHeight);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(QColor(entry.colour).name()));
        Tag::set(button, entry.tag);
        connect(button, &QPushButton::clicked, this, [this, button] { reloadTableList(button); });
        *buttons[index] = button;
        auto* badge = new QLabel(view);
        badge->setObjectName(QString::fromLatin1(kBadgeNames[index]));
        badge->setAlignment(Qt::AlignCenter);
        badge->setFont(Font::systemFontOfSize(10));
        badge->setAttribute(Qt::WA_StyledBackground, true);
        badge->setStyleSheet(QStringLiteral("background: #ff3b30; color: white; border-radius: 7px;"));
        badge->setGeometry(button->geometry().right() - 10, button->y() - 5, kBadgeHeight, kBadgeHeight);
        badge->hide();
        *badges[index] = badge;
    }
    setView(view);
}

void PVMyMessageViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
    // The notices' title colour, as the scene gives it.
    m_gongGaoBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; }").arg(QColor::fromRgbF(0.98f, 0.745f, 0.196f).name()));
    QPushButton* const buttons[] = {m_gongGaoBtn, m_systemMsgBtn, m_warnMsgBtn, m_mallMsgBtn};
    for (int index = 0; index < 4; ++index) {
        QPushButton* button = buttons[index];
        Bootstrap::addDefaultStyleWithHighlighted(button, false, kButtonRadius,
                                                  QColor(kEntries[index].colour));
        Bootstrap::setBackgroundColor(button, Qt::white, Bootstrap::StateNormal);
        Bootstrap::setBackgroundColor(button, QColor::fromRgbF(0, 0, 0, 0.27f), Bootstrap::StateHighlighted);
    }
}

void PVMyMessageViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    ProgressHUD::dismiss(this);
    getMsgCount();
}

void PVMyMessageViewController::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    // What the counts were asked for no longer shows; they are asked again when it shows.
    m_countRequests.dropAll();
}

void PVMyMessageViewController::getMsgCount() {
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow();
    const QPointer<PVMyMessageViewController> self(this);
    const LatestRequest::Ticket ticket = m_countRequests.next();
    AppHTTPClient::sharePravo()->postMethod(
        kCountersPath, fields,
        [self, ticket](const QVariant& result) {
            if (self && self->m_countRequests.isNewest(ticket)) self->handleCounts(result);
        },
        [self, ticket](const QString&) {
            if (self && self->m_countRequests.isNewest(ticket)) self->hideBadges();
        },
        false);
}

void PVMyMessageViewController::handleCounts(const QVariant& result) {
    const QVariantMap reply = result.toMap();
    const QVariant dataValue = reply.value(ReplyEnvelope::Data);
    if (Foundation::isNil(dataValue) || ReplyEnvelope::code(result) != ReplyEnvelope::Success) {
        hideBadges();
        return;
    }
    const QVariantMap data = dataValue.toMap();
    const QVariant base = data.value(QStringLiteral("base"));
    const bool hasBase = !Foundation::isNil(base);
    m_coutArry = hasBase ? Foundation::textOf(base).split(QLatin1Char(',')) : QStringList();
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    for (int index = 0; index < 3; ++index) {
        // A part the text does not have counts 0; without "base" the counters have no value.
        const QString part = m_coutArry.value(index, QStringLiteral("0"));
        showBadge(badge(index), hasBase ? part : QString());
        if (hasBase)
            defaults->setObject(part, *kListCounters[index]);
        else
            defaults->removeObjectForKey(*kListCounters[index]);
    }
    const int mall = Numbers::clampToInt(Numbers::saturatedInteger(
        data.value(QStringLiteral("o2o")).toMap().value(QStringLiteral("messageCount"))));
    showBadge(m_countLable_4, QString::number(mall));
    defaults->setObject(QString::number(mall), UserDefaultsKeys::UnReadMallMsgNum);
    defaults->synchronize();
    UserAPI::setNoSeeNum();
}

void PVMyMessageViewController::hideBadges() {
    for (int index = 0; index < 4; ++index)
        badge(index)->hide();
}

void PVMyMessageViewController::reloadTableList(QAbstractButton* sender) {
    const int tag = sender ? Tag::of(sender) : 0;
    ViewController* page = nullptr;
    if (tag >= 5 && tag <= 7) {
        auto* list = new PVGongGaoViewController;
        list->setTypeNum(QString::number(tag - 5));
        page = list;
    } else if (tag == 8) {
        page = Storyboard::instantiate(PropertyScenes::kMessageCenter);
    }
    if (!page) return;
    if (!navigationController()) {
        delete page;
        return;
    }
    navigationController()->pushViewController(page, true);
}
