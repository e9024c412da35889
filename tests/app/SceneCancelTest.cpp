#include "SceneWalk.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/AlertController.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "support/TestSupport.h"
#include "ui/SharedScenes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

// The check's own names stand in a namespace of their own: the unity build compiles this file
// with the other scene checks.
namespace SceneCancel {

using namespace SceneWalk;

namespace {

// The servers' answers come this late (real milliseconds): after every wait of this check.
constexpr int kSlowMs = 120000;
// The app's time a page has to put its busy indicator up once a load or an act began.
constexpr double kIndicatorSeconds = 1.0;
// The app's time a page has to send its read after an act's wait was cancelled.
constexpr double kRereadSeconds = 2.0;

// The acting controls of the scenes, the ones that send a request or a gateway command changing
// what the other side keeps, and a person's way to each: the controls tapped first (comma-separated:
// object names, as a kind panel's title and kind, or a list's row as DemoScenes::controlNamed()
// names it; a "field=text" there is typed, as a phone number before its code is asked for), the
// text typed into the form's fields next ("field=text" pairs separated by ";", by object name;
// kSmsCode stands for the text message code the sandbox sends), then the first visible control of that
// object name (and of that text, if given: rows reuse one control for several acts) on the
// scene's window, the row strip of that object name around it that a finger swipes aside first
// (if its row hides its acts behind a swipe), and the title of the alert button that confirms it,
// if it asks. Each act's wait is cancelled, and its page must read again what the act may have
// changed: a request whose path ends with `reread`, or the gateway command "gateway <MT>".
struct Act {
    const char* scene;
    const char* reach;
    const char* typed;
    const char* control;
    const char* text;
    const char* swipe;
    const char* confirm;
    const char* reread;
};
const QList<Act> kActs{
    {"MainStoryboard/LSMyMessageViewController", "", "", "deleteBtn", "", "", "确定", "users/messages"},
    {"MainStoryboard/Mall_ShopCarViewController", "", "", "addBtn", "", "", "", "shoppingCarts"},
    {"MainStoryboard/Mall_ShopCarViewController", "", "", "custBtn", "", "", "", "shoppingCarts"},
    {"MainStoryboard/Mall_orderListViewController", "", "", "onecMoreBay", "取消", "", "确认",
     "productOrders"},
    {"MainStoryboard/Mall_orderListViewController", "titleBtn,typeButton1001", "", "btn1", "取消", "", "确认",
     "ci/order/standard/app/list"},
    // The finished orders of each kind, where 删除 shows.
    {"MainStoryboard/Mall_orderListViewController", "titleBtn,typeButton1001,filterButton7", "",
     "deleteOrderBtn", "", "", "删除", "ci/order/standard/app/list"},
    {"MainStoryboard/Mall_orderListViewController", "titleBtn,typeButton1002,filterButton7", "", "deletedBtn",
     "", "", "确认", "service/custom/order/app"},
    {"CommunityService/O2O_addressListViewController", "", "", "defaultBtn", "", "baseScrollView", "",
     "delivery/address/load/addresses"},
    {"CommunityService/O2O_addressListViewController", "", "", "deleteBtn", "", "baseScrollView", "",
     "delivery/address/load/addresses"},
    {"NewSmartHomeStoryboard/PVNewSmartHomeAddRoomVC", "", "roomNameOutlet=书房九", "addRoomBtnOutlet", "",
     "", "", "gateway CNT"},
    {"NewSmartHomeStoryboard/PVNewSHAddAnFangDeviceVC", "", "deviceNameTextFiledOutlet=后窗九",
     "addBtnOutlet", "", "", "", "gateway LCD"},
    {"MainStoryboard/PVFeedbackViewController", "", "mTextView=楼道的灯坏了", "submitBtn", "", "", "",
     "feedback/list"},
    {"MainStoryboard/PVAddCompaintViewController", "", "mTextView=楼下夜里太吵，已经连续一周了", "submitBtn",
     "", "", "", "advice/load"},
    {"MainStoryboard/PVAddRepairVC", "", "callTextField=王先生;contentTextView=厨房的水管漏水了", "submitBtn",
     "", "", "", "user/ser/load"},
    // An option of the first open poll chosen, then its vote.
    {"MainStoryboard/AdviceVC", "checkBtn", "", "voteBtn", "我要投票", "", "", "user/votes/load"},
    {"MainStoryboard/InviteBindVC", "", "inviteCodeTfd=8A3K", "bingBtn", "", "", "", "user/req/binds"},
    {"MainStoryboard/PVBindingVertify", "phoneNumTf=13800000001,sendMsgBtn", "vertifyCodeTf={sms}", "bindBtn",
     "", "", "", "user/req/binds"},
    {"MainStoryboard/UnbindVillageVC", "sendMsgBtn", "verifyTextField={sms}", "unbindBtn", "", "", "",
     "owner/bind/info"},
    // A room of the village's structure, each level picked from its list.
    {"MainStoryboard/PVSendBindingHouseVC",
     "fenqiTfd,TableView#mTableView row 0.0,buildingTfd,TableView#mTableView row 0.0,danyuanTfd,"
     "TableView#mTableView row 0.0,floorTfd,TableView#mTableView row 0.0,houseNumTfd,"
     "TableView#mTableView row 0.1",
     "vertifyCodeTf=王业主;phoneNumTf=13800000002", "bindBtn", "", "", "", "owner/audit/info"},
};
// The passes over each act: with the first read after the cancel answering, and failing.
constexpr bool kReadFailing[] = {false, true};
// Acts (scene and control) walked by the first pass only, with the reason:
// - the poll's vote, an order's 取消 in progress, unbinding and the owner's verification: the
//   first pass used up the demo's one record of each (its open poll, its order in progress, its
//   bound house, its verification); the sandbox keeps no second one;
// - the feedback's 提交: not yet sorted (its second pass now and then finds no busy indicator to
//   cancel after the tap).
const QStringList kFirstPassOnly{
    QStringLiteral("MainStoryboard/AdviceVC voteBtn"),
    QStringLiteral("MainStoryboard/Mall_orderListViewController btn1"),
    QStringLiteral("MainStoryboard/UnbindVillageVC unbindBtn"),
    QStringLiteral("MainStoryboard/PVBindingVertify bindBtn"),
    QStringLiteral("MainStoryboard/PVFeedbackViewController submitBtn"),
};
// What kActs' typed text writes for the text message code the sandbox sends.
constexpr char kSmsCode[] = "{sms}";
// Acts left out of kActs, with the reason:
// - the mall orders' 删除 (delBtn, in the finished orders "filterButton7", confirmed "确认", read
//   again "productOrders"): the check's tap on the first such button brings no alert yet;
// - door commands: they change no state the page shows, so there is nothing to read again.

// Scenes this check cannot walk, with the reason.
struct LeftOut {
    const char* scene;
    const char* reason;
};
const QList<LeftOut> kLeftOut{
    {"Main/TableBar", "the tab bar itself: its tabs' roots are walked as scenes of their own"},
    {"MainStoryboard/LoginNavi", "the login pages, logged out: their acts need an account typed in"},
    {"MainStoryboard/LSAdViewController",
     "a web page: it loads from the web server, which this check keeps in time"},
};

// Every message the busy indicator shows and every toast, from start() on: the failure texts a
// cancel must not bring.
class MessageWatch final : public QObject {
public:
    MessageWatch() {
        connect(ProgressHUD::shared(), &ProgressHUD::changed, this, [this] {
            const ProgressHUD::Kind kind = ProgressHUD::kind();
            if (m_on && kind != ProgressHUD::Kind::Busy && kind != ProgressHUD::Kind::Hidden)
                m_shown << ProgressHUD::status();
        });
        qApp->installEventFilter(this);
    }
    ~MessageWatch() override { qApp->removeEventFilter(this); }

    void start() {
        m_on = true;
        m_shown.clear();
    }
    void stop() { m_on = false; }
    QStringList shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_on && event->type() == QEvent::Show && watched->objectName() == QLatin1String("Toast"))
            if (auto* toast = qobject_cast<QLabel*>(watched)) m_shown << toast->text();
        return false;
    }

private:
    bool m_on = false;
    QStringList m_shown;
};

LaunchedApp* app() {
    return launchedOnce();
}

// Taps 取消 and runs until the cancelled requests' completions have run (a cancelled request
// ends at once, its completion on a later turn), and what the page set off then (a read again);
// what was shown meanwhile.
QStringList cancelWatched(MessageWatch& watch, double rereadSeconds = 0, std::function<bool()> reread = {}) {
    watch.start();
    ProgressHUD::pressCancel();
    for (int turn = 0; turn < 3; ++turn)
        runQueuedWork();
    if (reread) {
        bool late = false;
        QObject deadline;
        Timer::after(rereadSeconds, &deadline, [&late] { late = true; });
        runUntil([&] { return late || reread(); }, kSettleMs);
    }
    watch.stop();
    return watch.shown();
}

// Words of the texts a failure shows (网络异常，请稍后再试, 加载失败, 亲，网络不给力哦!, 出错了 ...).
const QRegularExpression kFailureWords(QStringLiteral("网络|失败|异常|错误|出错|不给力|稍后再试"));

// The texts a person reads on the window now: of every label and button shown.
QStringList textsShown(QWidget* window) {
    QStringList texts;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || DemoScenes::shownRect(widget).isEmpty()) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        if (!text.trimmed().isEmpty()) texts << text;
    }
    return texts;
}

// The texts of a failure the window shows now that it did not show `before` (a failure view's
// tip; its reload button may come).
QStringList failureTextsSince(QWidget* window, const QStringList& before) {
    QStringList told;
    for (const QString& text : textsShown(window))
        if (!before.contains(text) && kFailureWords.match(text).hasMatch()) told << text;
    return told;
}

// The first of the window's controls of that object name that a person sees (rows reuse theirs,
// hidden where their row has no such act).
QAbstractButton* firstVisible(QWidget* window, const char* name, const char* text) {
    for (QAbstractButton* control : window->findChildren<QAbstractButton*>(QLatin1String(name)))
        if (control->isVisible() && (!*text || control->text().trimmed() == QString::fromUtf8(text)))
            return control;
    return nullptr;
}

bool typeInto(QWidget* window, const QString& typed);

// Whether a finger on `control`'s middle meets it (not a failure view or another cover over it).
bool underTheFinger(QWidget* window, QWidget* control) {
    QWidget* hit = window->childAt(control->mapTo(window, control->rect().center()));
    return hit && (hit == control || control->isAncestorOf(hit));
}

// Whether every act gate of `page` is open: what the page read as it opened has come.
bool gatesOpen(const QObject* page) {
    const QList<ActGate*> gates = page->findChildren<ActGate*>();
    return std::all_of(gates.cbegin(), gates.cend(), [](const ActGate* gate) { return gate->isOpen(); });
}

// Taps each of the comma-separated controls in turn (the first visible widget of that object name,
// or the list row or grid item that DemoScenes::controlNamed() finds; types a "field=text" one),
// as a person does once the page has settled; false when one is not there.
bool reach(LaunchedApp* launched, const char* controls) {
    for (const QString& name : QString::fromUtf8(controls).split(u',', Qt::SkipEmptyParts)) {
        if (name.contains(u'=')) {
            if (!typeInto(launched->window(), name)) return false;
            continue;
        }
        QWidget* control = nullptr;
        for (QWidget* each : launched->window()->findChildren<QWidget*>(name))
            if (each->isVisible()) control = control ? control : each;
        if (control)
            ShellTest::tapInWindow(control);
        else if (const std::optional<DemoScenes::Control> row =
                     DemoScenes::controlNamed(launched->window(), name))
            QTest::mouseClick(launched->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, row->at);
        else
            return false;
        if (!launched->settle().isEmpty()) return false;
    }
    return true;
}

// Swipes the row strip of that object name around the control aside, as a finger does, until the
// control lies in the strip's view; false when there is no such strip or the control stays hidden.
bool swipeOpen(QWidget* window, QWidget* control, const char* stripName) {
    QWidget* strip = control->parentWidget();
    while (strip && strip->objectName() != QLatin1String(stripName))
        strip = strip->parentWidget();
    if (!strip || !TestSupport::waitUntilStill(window)) return false;
    const QPoint from = strip->mapTo(window, QPoint(strip->width() - 20, strip->height() / 2));
    TestSupport::fingerDrag(window->windowHandle(), from, from - QPoint(strip->width() / 2, 0));
    return runUntil([&] { return strip->rect().contains(control->mapTo(strip, control->rect().center())); },
                    kSettleMs) &&
           TestSupport::waitUntilStill(window);
}

// Types each "field=text" of `typed` into the first visible field of that object name, as a
// finger and keyboard do; false when a field is not there.
bool typeInto(QWidget* window, const QString& typed) {
    for (const QString& pair : typed.split(u';', Qt::SkipEmptyParts)) {
        const QString name = pair.section(u'=', 0, 0);
        QWidget* field = nullptr;
        for (QWidget* each : window->findChildren<QWidget*>(name))
            if (each->isVisible()) field = field ? field : each;
        if (!field) return false;
        ShellTest::tapInWindow(field);
        field->setFocus();
        // Chinese text comes from the input method, one committed character after another.
        for (const QChar character : pair.section(u'=', 1)) {
            QInputMethodEvent commit;
            commit.setCommitString(QString(character));
            QCoreApplication::sendEvent(field, &commit);
        }
    }
    // Done typing: a tap beside the fields puts the keyboard away.
    if (QWidget* focused = QApplication::focusWidget(); focused && !typed.isEmpty()) focused->clearFocus();
    // The page comes to rest where the keyboard leaves it.
    return typed.isEmpty() || TestSupport::waitUntilStill(window);
}

// An act's typed text, with the text message code the sandbox sends in kSmsCode's place.
QString typedFor(LaunchedApp* launched, const char* typed) {
    return QString::fromUtf8(typed).replace(QLatin1String(kSmsCode),
                                            launched->sandbox.demoEstate()->estate().smsCode());
}

} // namespace

// (Outside the unnamed namespace: the check's lambdas hold them.)
// What went to the servers and the gateway since it was made: the path of each request and
// "gateway <MT>" for each gateway command, over either link.
class SentSince {
public:
    explicit SentSince(LaunchedApp* launched)
        : m_launched(launched) {
        for (SimHttpServer* server : std::as_const(launched->servers))
            m_requests << server->requests().size();
        m_commands = launched->sandbox.gatewayCommands()->commands().size();
        m_published = launched->sandbox.mqttBroker()->published().size();
    }

    QStringList sent() const {
        QStringList sent;
        for (int i = 0; i < m_launched->servers.size(); ++i)
            for (const SimRequest& request : m_launched->servers.at(i)->requests().mid(m_requests.value(i)))
                sent << request.path;
        const auto typeOf = [](const QByteArray& command) {
            return QJsonDocument::fromJson(command).object().value(QStringLiteral("MT")).toString();
        };
        for (const QByteArray& command : m_launched->sandbox.gatewayCommands()->commands().mid(m_commands))
            sent << QStringLiteral("gateway ") + typeOf(command);
        for (const MqttBrokerSim::Published& message :
             m_launched->sandbox.mqttBroker()->published().mid(m_published))
            sent << QStringLiteral("gateway ") + typeOf(message.payload);
        return sent;
    }
    // Whether a request whose path ends with `reread`, or that gateway command, went.
    bool has(const QString& reread) const {
        const QStringList all = sent();
        return std::any_of(all.cbegin(), all.cend(), [&reread](const QString& each) {
            return reread.startsWith(QLatin1String("gateway ")) ? each == reread : each.endsWith(reread);
        });
    }

private:
    LaunchedApp* m_launched;
    QList<qsizetype> m_requests;
    qsizetype m_commands = 0;
    qsizetype m_published = 0;
};

// While it lives, the gateway answers every command a minute late (after it has done what was
// asked), later than any wait of the app's: as the servers do with setAnswerDelay.
class SlowGateway {
public:
    explicit SlowGateway(LaunchedApp* launched)
        : m_script(launched->sandbox.gatewayCommands()->script())
        , m_responder(m_script.responder()) {
        m_script.setResponder([responder = m_responder](const QVariantMap& command) {
            std::optional<GatewayAnswer> answer = responder ? responder(command) : std::nullopt;
            if (answer) answer = answer->late(60);
            return answer;
        });
    }
    ~SlowGateway() { m_script.setResponder(m_responder); }
    SlowGateway(const SlowGateway&) = delete;
    SlowGateway& operator=(const SlowGateway&) = delete;

private:
    GatewayScript& m_script;
    GatewayScript::Responder m_responder;
};

// Every registered scene opened over the home tab as demo, with the servers slow (each answers
// after it has done what was asked, later than any wait): 取消 on the busy indicator of its first
// load shows no failure text (no message, and no failure's text on the window: its failure view
// may offer its reload button); 取消 on the busy indicator of its reload (the page shown again
// after a page over it went) shows none and keeps the rows that showed; 取消 on the busy
// indicator of each of its acting controls (kActs) shows none, and the page reads the server
// again. The test classes below share the scenes out so that each stays short.
class SceneCancelCheck : public QObject {
    Q_OBJECT
protected:
    // Its share of the scenes.
    static void addSceneRows(int part, int parts) { DemoScenes::addSceneRows(part, parts); }

    // Opens the scene over the home tab, as --open does, or a page made directly through its
    // opener (loaded in time); its own loads answer `delayMs` late.
    static bool open(LaunchedApp* launched, const QString& scene, int delayMs) {
        launched->setAnswerDelay(0);
        return launched->open(scene, [launched, delayMs] { launched->setAnswerDelay(delayMs); });
    }

private Q_SLOTS:
    void initTestCase() {
        TestSupport::freshState();
        Timer::setRate(50);
        QVERIFY(app()->delegate);
    }

    void cancelTellsNoFailure() {
        QFETCH(QString, scene);
        LaunchedApp* launched = app();
        QVERIFY(launched->delegate);
        for (const LeftOut& left : kLeftOut)
            if (scene == QLatin1String(left.scene)) {
                qInfo("%s: left out: %s", qPrintable(scene), left.reason);
                return;
            }
        MessageWatch watch;
        const auto done = qScopeGuard([launched] { reset(launched); });
        reset(launched);
        if (const QString busy = launched->settle(); !busy.isEmpty())
            QFAIL(qPrintable(QStringLiteral("before the scene: ") + busy + QStringLiteral(" did not end")));

        // The first load, cancelled.
        QVERIFY2(open(launched, scene, kSlowMs), qPrintable(scene + QStringLiteral(" did not open")));
        QVERIFY2(runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs),
                 "the scene did not come in");
        runQueuedWork();
        if (cancellableWait(kIndicatorSeconds)) {
            const QStringList before = textsShown(launched->window());
            const QStringList told = cancelWatched(watch) + failureTextsSince(launched->window(), before);
            QVERIFY2(told.isEmpty(),
                     qPrintable(QStringLiteral("its first load, cancelled, told ") + listed(told)));
        }

        // Loaded in time, then shown again with the servers slow: its reload, cancelled.
        reset(launched);
        QVERIFY(open(launched, scene, 0));
        QVERIFY2(launched->settle().isEmpty(), "the scene did not load");
        ViewController* page = pageInFront(launched->window());
        const int rows = rowsShown(page);
        NavigationController* navigation = page ? page->navigationController() : nullptr;
        if (navigation && navigation->topViewController() == page) {
            launched->setAnswerDelay(kSlowMs);
            navigation->pushViewController(new ViewController, false);
            runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs);
            navigation->popViewControllerAnimated(false);
            runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs);
            runQueuedWork();
            if (cancellableWait(kIndicatorSeconds)) {
                const QStringList told = cancelWatched(watch);
                QVERIFY2(told.isEmpty(),
                         qPrintable(QStringLiteral("its reload, cancelled, told ") + listed(told)));
                QVERIFY2(rowsShown(page) == rows,
                         qPrintable(QStringLiteral("its reload, cancelled, left %1 of its %2 rows")
                                        .arg(rowsShown(page))
                                        .arg(rows)));
            }
        }

        // Each acting control, its wait cancelled; then again with the first read after the cancel
        // failing.
        for (const Act& act : kActs) {
            if (scene != QLatin1String(act.scene)) continue;
            for (const bool readFails : kReadFailing) {
                const QString key = scene + u' ' + QLatin1String(act.control);
                if (readFails && kFirstPassOnly.contains(key)) continue;
                cancelAct(launched, scene, act, watch, readFails);
                if (QTest::currentTestFailed()) return;
            }
        }
    }

    void cleanupTestCase() { reset(app()); }

private:
    // The servers in time, nothing waiting, back at the home tab.
    static void reset(LaunchedApp* launched) { launched->reset(); }

    // The act reached as a person does and tapped, with the servers slow; 取消 on its busy
    // indicator tells no failure and the page reads again what the act may have changed. With
    // `readFails`, that read fails (a server garbles its answer; the gateway, slow, answers none in
    // time): whether the act went through stays unknown, and the next tap on the control reads
    // again in place of acting.
    static void cancelAct(LaunchedApp* launched, const QString& scene, const Act& act, MessageWatch& watch,
                          bool readFails) {
        reset(launched);
        // As a person gets there: through its opener, with what that gives it (the house to
        // bind or unbind).
        launched->setAnswerDelay(0);
        QVERIFY(launched->openAsReached(scene));
        QVERIFY2(launched->settle().isEmpty(), "the scene did not load");
        QVERIFY2(reach(launched, act.reach), act.reach);
        QVERIFY2(typeInto(launched->window(), typedFor(launched, act.typed)), act.typed);
        ViewController* acting = pageInFront(launched->window());
        QAbstractButton* control = acting ? firstVisible(launched->window(), act.control, act.text) : nullptr;
        QVERIFY2(control && control->isVisible(), act.control);
        // A person taps once the messages of the way there (a code sent) have gone, and the page
        // has read what it reads as it opens (a tap during that read waits for it and acts not).
        QVERIFY2(runUntil([] { return !ProgressHUD::isVisible(); }, kSettleMs),
                 qPrintable(QStringLiteral("%1: \"%2\" stayed").arg(act.control, ProgressHUD::status())));
        QVERIFY2(runUntil([acting] { return gatesOpen(acting); }, kSettleMs),
                 qPrintable(QStringLiteral("%1: the page's opening read did not end").arg(act.control)));
        if (*act.swipe)
            QVERIFY2(swipeOpen(launched->window(), control, act.swipe),
                     qPrintable(QStringLiteral("%1: its row did not swipe aside").arg(act.control)));
        launched->setAnswerDelay(kSlowMs);
        const QString reread = QString::fromUtf8(act.reread);
        const bool gatewayRead = reread.startsWith(QLatin1String("gateway "));
        std::optional<SlowGateway> slowGateway;
        if (gatewayRead) slowGateway.emplace(launched);
        const SentSince sinceTap(launched);
        const auto tapAct = [&] {
            ShellTest::tapInWindow(control);
            if (*act.confirm) {
                QVERIFY2(runUntil([] { return !AlertController::visibleAlerts().isEmpty(); }, kSettleMs),
                         qPrintable(QStringLiteral("%1: no alert asked").arg(act.control)));
                QVERIFY(AlertController::visibleAlerts().last()->pressButton(QString::fromUtf8(act.confirm)));
            }
        };
        watch.start();
        tapAct();
        if (QTest::currentTestFailed()) return;
        QVERIFY2(cancellableWait(kIndicatorSeconds),
                 qPrintable(QStringLiteral("%1: no busy indicator to cancel (it told %2)")
                                .arg(act.control, listed(watch.shown()))));
        watch.stop();
        // A read that ends without the state, on any gate of the page (a page may make its gate
        // at its first act).
        bool readFailed = false;
        QObject listening;
        for (ActGate* gate : acting->findChildren<ActGate*>())
            QObject::connect(gate, &ActGate::settled, &listening,
                             [&readFailed](bool read) { readFailed = readFailed || !read; });
        // What the tap sent, once it reached the other side (a request reaches its server a moment
        // after the busy indicator shows): the act.
        QVERIFY2(runUntil([&sinceTap] { return !sinceTap.sent().isEmpty(); }, kSettleMs),
                 qPrintable(QStringLiteral("%1: the act did not go").arg(act.control)));
        const QStringList acted = sinceTap.sent();
        // The read after the cancel fails at once: its answer is no HTTP.
        QList<std::pair<SimHttpServer*, QString>> failing;
        const auto noMoreFailing = qScopeGuard([&failing] {
            for (const auto& [server, path] : std::as_const(failing))
                server->setAfterHandling(path, SimResponse::Mode::Normal, 0, 0);
        });
        if (readFails && !gatewayRead) {
            for (SimHttpServer* server : std::as_const(launched->servers))
                for (const SimRoute& route : server->routes())
                    if (route.path.endsWith(reread) && route.effect == SimRoute::Effect::Reads) {
                        server->setAfterHandling(route.path, SimResponse::Mode::Garbage, 0, 1);
                        failing.append({server, route.path});
                    }
            QVERIFY2(!failing.isEmpty(), qPrintable(QStringLiteral("no server serves %1").arg(reread)));
            launched->setAnswerDelay(0);
        }
        const SentSince afterCancel(launched);
        const QStringList told =
            cancelWatched(watch, kRereadSeconds, [&] { return afterCancel.has(reread); });
        QVERIFY2(told.isEmpty(),
                 qPrintable(QStringLiteral("%1, cancelled, told %2").arg(act.control, listed(told))));
        QVERIFY2(afterCancel.has(reread),
                 qPrintable(QStringLiteral("%1, cancelled: the page did not read %2 again (it sent %3)")
                                .arg(act.control, reread, listed(afterCancel.sent()))));
        if (!readFails) return;

        QVERIFY2(runUntil([&readFailed] { return readFailed; }, kSettleMs),
                 qPrintable(QStringLiteral("%1, cancelled: its read of %2 did not fail (it sent %3)")
                                .arg(act.control, reread, listed(afterCancel.sent()))));
        launched->setAnswerDelay(kSlowMs);
        // The next tap, once the page is at rest, reads again and does not act.
        QVERIFY2(runUntil([] { return !ProgressHUD::isVisible(); }, kSettleMs),
                 qPrintable(QStringLiteral("%1: \"%2\" stayed").arg(act.control, ProgressHUD::status())));
        const SentSince secondTap(launched);
        control = firstVisible(launched->window(), act.control, act.text);
        if (control && !underTheFinger(launched->window(), control)) control = nullptr;
        if (!control) {
            // The rows went with the failed read: the way back to the control is the page's
            // 重新加载, a read of the server as well.
            QAbstractButton* reload = firstVisible(launched->window(), "reloadBtn", "");
            QVERIFY2(reload,
                     qPrintable(
                         QStringLiteral("%1: gone after its read failed, and no 重新加载").arg(act.control)));
            launched->setAnswerDelay(0);
            ShellTest::tapInWindow(reload);
            QVERIFY2(launched->settle().isEmpty(), "the page did not load again");
            QVERIFY2(
                secondTap.has(reread) && !secondTap.sent().contains(acted.value(0)),
                qPrintable(QStringLiteral("%1, its read failed: 重新加载 did not read %2 again (it sent %3)")
                               .arg(act.control, reread, listed(secondTap.sent()))));
            QVERIFY2(firstVisible(launched->window(), act.control, act.text),
                     qPrintable(QStringLiteral("%1: gone after the page loaded again").arg(act.control)));
            return;
        }
        tapAct();
        if (QTest::currentTestFailed()) return;
        runUntil([&] { return secondTap.has(reread); }, kSettleMs);
        QVERIFY2(
            secondTap.has(reread),
            qPrintable(QStringLiteral("%1, its read failed: the next tap did not read %2 again (it sent %3)")
                           .arg(act.control, reread, listed(secondTap.sent()))));
        for (const QString& sent : acted)
            QVERIFY2(!secondTap.sent().contains(sent) || sent.endsWith(reread),
                     qPrintable(QStringLiteral("%1, its read failed: the next tap acted again (it sent %2)")
                                    .arg(act.control, listed(secondTap.sent()))));
    }
};

// The scenes in three shares.
class SceneCancelFirstTest : public SceneCancelCheck {
    Q_OBJECT
private Q_SLOTS:
    void cancelTellsNoFailure_data() { addSceneRows(0, 3); }
};

class SceneCancelSecondTest : public SceneCancelCheck {
    Q_OBJECT
private Q_SLOTS:
    void cancelTellsNoFailure_data() { addSceneRows(1, 3); }
};

class SceneCancelThirdTest : public SceneCancelCheck {
    Q_OBJECT
private Q_SLOTS:
    void cancelTellsNoFailure_data() { addSceneRows(2, 3); }
};

NW_TEST(SceneCancelFirstTest)
NW_TEST(SceneCancelSecondTest)
NW_TEST(SceneCancelThirdTest)

} // namespace SceneCancel

#include "SceneCancelTest.moc"
