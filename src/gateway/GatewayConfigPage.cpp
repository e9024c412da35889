#include "GatewayConfigPage.h"

#include "GatewayPageParts.h"
#include "PVAPSetHelper.h"
#include "PVSHCommonMSg.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Screen.h"
#include "ui/Bootstrap.h"
#include "ui/StatusMessage.h"

#include <QLineEdit>
#include <QPushButton>

GatewayConfigPage::GatewayConfigPage(const QString& title, QList<Row> rows, QObject* parent)
    : PVBaseViewController(parent)
    , m_pageTitle(title)
    , m_rows(std::move(rows)) {}

GatewayConfigPage::~GatewayConfigPage() = default;

QString GatewayConfigPage::textOf(int index) const {
    const QLineEdit* field = m_fields.value(index);
    return field ? field->text() : QString();
}

void GatewayConfigPage::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, GatewayPageParts::kPageColor);
    int y = 15;
    for (const Row& row : std::as_const(m_rows)) {
        m_fields.append(
            GatewayPageParts::addFieldRow(view, y, row.title, row.name, row.placeholder, row.secret));
        y += GatewayPageParts::kRowHeight;
    }
    m_sureBtnOutlet = GatewayPageParts::addMainButton(view, y + 30, QStringLiteral("确定"),
                                                      QStringLiteral("sureBtnOutlet"));
    setView(view);
}

void GatewayConfigPage::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(m_pageTitle);
    Bootstrap::addDefaultStyleWithHighlighted(m_sureBtnOutlet, true, 3);
    // A value the gateway left out (or sent as null) is taken as empty.
    m_userOldPassWd = Foundation::textOf(m_daDic.value(QStringLiteral("PW")));
    m_lanApMsg = m_daDic.value(QStringLiteral("LS")).toMap();
    m_wanApMsg = m_daDic.value(QStringLiteral("WS")).toMap();
    m_wlanApMsg = m_daDic.value(QStringLiteral("WF")).toMap();
    connect(m_sureBtnOutlet, &QPushButton::clicked, this, [this] { sureBtnListern(m_sureBtnOutlet); });
}

void GatewayConfigPage::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    NotificationCenter::defaultCenter()->addObserver(this, PVSHCommonMSg::kLocal,
                                                     [this](const Notification& note) {
                                                         const QPointer<GatewayConfigPage> self(this);
                                                         QMetaObject::invokeMethod(
                                                             this,
                                                             [self, message = note.userInfo] {
                                                                 if (self) self->didSetAPWith(message);
                                                             },
                                                             Qt::QueuedConnection);
                                                     });
}

void GatewayConfigPage::viewWillDisappear(bool animated) {
    NotificationCenter::defaultCenter()->removeObserver(this);
    PVBaseViewController::viewWillDisappear(animated);
}

void GatewayConfigPage::sureBtnListern(QAbstractButton*) {
    if (const QString refused = refusal(); !refused.isEmpty()) {
        StatusMessage::show(refused);
        return;
    }
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    PVAPSetHelper* channel = PVAPSetHelper::shared();
    if (!channel) channel = PVAPSetHelper::installShared();
    channel->apsetNetWork(codec->getSHUserID(), m_userOldPassWd, codec->setAPGetWanData(m_wanApMsg),
                          codec->setAPGetLanData(m_lanApMsg), codec->setAPGetWLanData(newWifi()),
                          newPassword(), codec->setApGetTime(), m_tcpServerIP);
}

void GatewayConfigPage::didSetAPWith(const QVariantMap& message) {
    ProgressHUD::dismiss(this);
    if (Foundation::textOf(message.value(QStringLiteral("MT"))) != PVAPSetHelper::kSettings) return;
    const QString result = Foundation::textOf(message.value(QStringLiteral("RS")));
    QString text = Foundation::textOf(message.value(QStringLiteral("TT")));
    // A change the gateway accepts without a text of its own is told all the same: the resident
    // learns it was made, and the page leaves with the password it was made with.
    if (text.isEmpty() && result == QLatin1String("200")) text = kAccepted;
    if (text.isEmpty()) return;
    if (result == QLatin1String("300")) {
        ProgressHUD::showError(text, 1.0);
        return;
    }
    ProgressHUD::showSuccess(text, 1.0);
    Timer::after(kBackDelay, this, [this, text] {
        setSucBack();
        // The leaving page ends the busy indicator: the text keeps the rest of its second over the
        // settings table.
        ProgressHUD::showSuccess(text, 1.0 - kBackDelay);
    });
}

void GatewayConfigPage::setSucBack() {
    GatewayPageParts::popToSettingsTable(this);
}
