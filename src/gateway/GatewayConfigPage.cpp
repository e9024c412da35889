/*
 * Carries one settings change from the form to its result. viewDidLoad() unpacks m_daDic and
 * creates the gate, so setDaDic() has to come before the page loads; m_tcpServerIP is read anew at
 * each send. sureBtnListern() sends the change, and the channel's outcome there only settles the
 * gate: the answer's text reaches the page separately, through the Local notification and
 * didSetAPWith(). When the gate asks for a re-read, readSettings() compares what the gateway holds
 * with m_sentWifi and m_sentPassword. Both ways to success end in showAccepted().
 */
#include "GatewayConfigPage.h"

#include "GatewayPageParts.h"
#include "PVAPSetHelper.h"
#include "PVSHCommonMSg.h"
#include "net/AppHTTPClient.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Screen.h"
#include "ui/Bootstrap.h"
#include "ui/StatusMessage.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// The time the channel's failure text is shown.
constexpr double kFailureSeconds = 1.0;
} // namespace

GatewayConfigPage::GatewayConfigPage(const QString& title, QList<Row> rows, QObject* parent)
    : PVBaseViewController(parent)
    , m_pageTitle(title)
    , m_rows(std::move(rows)) {}

GatewayConfigPage::~GatewayConfigPage() = default;

QString GatewayConfigPage::textOf(int index) const {
    // An index outside the list, or a field already deleted, gives a null pointer and so an empty
    // text; before loadView() that holds for every index.
    const QLineEdit* field = m_fields.value(index);
    return field ? field->text() : QString();
}

void GatewayConfigPage::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, GatewayPageParts::kPageColor);
    // Two rows stand at y 15 and 65, which leaves y at 115 and puts the button at 145.
    int y = 15;
    for (const Row& row : std::as_const(m_rows)) {
        // Appended in the order of m_rows, so that the index given to textOf() is the row's index.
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
    takeSettings(m_daDic);
    m_gate = new ActGate(
        this,
        [this](ActGate::Settled settled) {
            // After a lost answer the gateway may hold either password. If the change kept the
            // password, both are equal and one login is enough.
            QStringList passwords{m_sentPassword};
            if (m_userOldPassWd != m_sentPassword) passwords << m_userOldPassWd;
            readSettings(passwords, std::move(settled));
        },
        AppHTTPClient::kFailureText);
    connect(m_sureBtnOutlet, &QPushButton::clicked, this, [this] { sureBtnListern(m_sureBtnOutlet); });
}

void GatewayConfigPage::takeSettings(const QVariantMap& settings) {
    // When called from viewDidLoad(), settings is m_daDic itself and this assignment changes
    // nothing.
    m_daDic = settings;
    // A value the gateway left out (or sent as null) is taken as empty.
    m_userOldPassWd = Foundation::textOf(settings.value(QStringLiteral("PW")));
    // A member that is missing or no object becomes an empty map.
    m_lanApMsg = settings.value(QStringLiteral("LS")).toMap();
    m_wanApMsg = settings.value(QStringLiteral("WS")).toMap();
    m_wlanApMsg = settings.value(QStringLiteral("WF")).toMap();
}

void GatewayConfigPage::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    NotificationCenter::defaultCenter()->addObserver(this, PVSHCommonMSg::kLocal,
                                                     [this](const Notification& note) {
                                                         // The message is handled on a later turn of the
                                                         // event loop, not inside the post. One already
                                                         // queued when viewWillDisappear() stops observing
                                                         // still arrives, as long as the page exists.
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
    // One change at a time; none while the settings are read again.
    if (!m_gate || m_gate->runningActs() > 0 || !m_gate->begin()) return;
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    PVAPSetHelper* channel = PVAPSetHelper::shared();
    if (!channel) channel = PVAPSetHelper::installShared();
    // Kept as sent, because the fields may have been edited by the time a re-read compares them
    // with the gateway's settings.
    m_sentWifi = newWifi();
    m_sentPassword = newPassword();
    // The callback may come after the page and its gate are deleted; the pointer is null then and
    // the outcome is dropped.
    const QPointer<ActGate> gate(m_gate);
    channel->apsetNetWork(codec->getSHUserID(), m_userOldPassWd, codec->setAPGetWanData(m_wanApMsg),
                          codec->setAPGetLanData(m_lanApMsg), codec->setAPGetWLanData(m_sentWifi),
                          m_sentPassword, codec->setApGetTime(), m_tcpServerIP,
                          [gate](PVAPSetHelper::Outcome outcome, const QVariantMap&) {
                              if (!gate) return;
                              switch (outcome) {
                              case PVAPSetHelper::Outcome::Answered:
                                  // Made or refused, the gateway said which: its settings are known.
                                  gate->accepted();
                                  break;
                              case PVAPSetHelper::Outcome::NoAnswer:
                                  // Once the failure text has been read.
                                  gate->unsettled(ActGate::ReadAgain::Now, kFailureSeconds);
                                  break;
                              case PVAPSetHelper::Outcome::Cancelled:
                                  // Unlike NoAnswer, a cancel has no failure text to wait out, so
                                  // no delay is given.
                                  gate->unsettled();
                                  break;
                              }
                          });
}

void GatewayConfigPage::readSettings(QStringList passwords, std::function<void(bool read)> settled) {
    PVAPSetHelper* channel = PVAPSetHelper::shared();
    if (!channel) channel = PVAPSetHelper::installShared();
    // takeFirst() needs a list that is not empty. What remains is captured for the next try, so
    // each login shortens the list by one and the tries come to an end.
    const QString password = passwords.takeFirst();
    const QPointer<GatewayConfigPage> self(this);
    channel->readSettings(
        password, PVSHCommonMSg::share()->getSHUserID(), m_tcpServerIP,
        [self, passwords, settled](PVAPSetHelper::Outcome outcome, const QVariantMap& answer) {
            // The gate goes with its page.
            if (!self) return;
            // Without an answer nothing is known about this password, so the re-read stops here
            // instead of going on to the next one.
            if (outcome != PVAPSetHelper::Outcome::Answered) {
                settled(false);
                return;
            }
            if (Foundation::textOf(answer.value(QStringLiteral("RS"))) != QLatin1String("200")) {
                // Not this password: the change was made, or not.
                if (passwords.isEmpty())
                    settled(false);
                else
                    self->readSettings(passwords, settled);
                return;
            }
            const QVariantMap settings = answer.value(QStringLiteral("DA")).toMap();
            const QVariantMap wifi = settings.value(QStringLiteral("WF")).toMap();
            // Both sides go through textOf(), so a key that neither map has counts as the same.
            const auto same = [&wifi, sent = self->m_sentWifi](const char* key) {
                return Foundation::textOf(wifi.value(QLatin1String(key))) ==
                       Foundation::textOf(sent.value(QLatin1String(key)));
            };
            // All three must match: with the sent PW in place but another KY, made is false and
            // the page stays with the settings just read. Other members of WF are not compared.
            const bool made =
                Foundation::textOf(settings.value(QStringLiteral("PW"))) == self->m_sentPassword &&
                same("SD") && same("KY");
            // Taken over before the gate hears of it, so that the next change goes out with the
            // password the gateway holds now.
            self->takeSettings(settings);
            settled(true);
            if (made) self->showAccepted(kAccepted);
        });
}

void GatewayConfigPage::didSetAPWith(const QVariantMap& message) {
    ProgressHUD::dismiss(this);
    if (Foundation::textOf(message.value(QStringLiteral("MT"))) != PVAPSetHelper::kSettings) return;
    const QString result = Foundation::textOf(message.value(QStringLiteral("RS")));
    QString text = Foundation::textOf(message.value(QStringLiteral("TT")));
    // A change the gateway accepts without a text of its own is told all the same: the resident
    // learns it was made, and the page leaves with the password it was made with.
    if (text.isEmpty() && result == QLatin1String("200")) text = kAccepted;
    // Still empty here means a result other than 200 that came without a text: the page stays and
    // shows nothing.
    if (text.isEmpty()) return;
    if (result == QLatin1String("300")) {
        ProgressHUD::showError(text, 1.0);
        return;
    }
    showAccepted(text);
}

void GatewayConfigPage::showAccepted(const QString& text) {
    ProgressHUD::showSuccess(text, 1.0);
    // With kBackDelay at 0.5 the text shows for 0.5 s on this page, then for 1.0 - 0.5 = 0.5 s
    // over the table.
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
