#include "AppActivity.h"
#include "DemoScenes.h"
#include "LaunchFixture.h"
#include "account/FEPopupMenuController.h"
#include "app/SceneOpener.h"
#include "gateway/PVSHCommonMSg.h"
#include "mall/catalog/product/LSActionView.h"
#include "net/ServerAddress.h"
#include "platform/app/Dialer.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/ActObserver.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTask.h"
#include "platform/net/TcpClient.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/controls/MenuView.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/PopupPresenter.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/ImageBrowser.h"
#include "platform/ui/views/TapView.h"
#include "platform/ui/views/Window.h"
#include "shell/ShellScenes.h"
#include "sim/Sandbox.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/door/DoorModuleSim.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "sim/payment/PaymentServiceSim.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"
#include "ui/PicAndTextActionSheet.h"
#include "ui/Rbtn.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

using namespace LaunchTest;
using namespace AppActivity;

namespace {

// ---- What changes the demo world ----

// The requests that change what the demo servers keep, by path (they count when they go out by
// POST, PUT, PATCH or DELETE). The mall and base servers take reads by POST too, so the method
// alone cannot tell: these are the paths whose handlers in sim/ change state (estate/
// DemoEstateServer, DemoCards; mall/DemoMallCarts, DemoMallCheckout, DemoMallServiceOrders,
// DemoMallOrders, DemoMallOrderDetails, DemoMallRefunds, DemoMallAppraisals, DemoMallMessages,
// DemoMallAddresses, DemoMallPayment; payment/PaymentServiceSim). A sent SMS code counts: it is
// sent to a person.
const QList<QRegularExpression> kChangingPaths{
    // The base server, below "/ci".
    QRegularExpression(QStringLiteral(
        "^/ci/(user/(login|register|verify|fgt/pwd|update/pwd|update/phone/code|phone/update|alias/update|"
        "head/update|bind/verify|bind|unbind|opendoor/sub|ser/sub|vote/sub)|app/update/sex|verify/code|"
        "invite/(code|bind)|upload/owner/info|advice/add|feedback/delete|other/feedback)$")),
    // The advert server's cards, below "/ci".
    QRegularExpression(QStringLiteral("^/ci/user/card/dele$")),
    // The mall API server: carts, orders, refunds, reviews, messages, addresses, payments.
    QRegularExpression(QStringLiteral("^/api/(shoppingCart/(updateSelected|delShoppingCart)|shoppingCarts/"
                                      "(total|increment)|ci/shopcart/cart/standard/(update/selected|add|"
                                      "delete|clear/merchant))$")),
    QRegularExpression(QStringLiteral(
        "^/api/(orders/(submit|cancel|id|confirm)|ci/custom/order/submit|ci/order/standard/(add|cancel|"
        "confirm|delete|comment)|ci/order/(cancel|delete)|common/order/o2o/(comfirm|refund)|"
        "ci/service/refund/apply)$")),
    QRegularExpression(QStringLiteral("^/api/(appraisal/add|del/users/messages|delivery/address/(delete/one|"
                                      "update/one|add/address)|pay/(interface|alipay))$")),
    // The mall REST server: an order changed, made or cancelled.
    QRegularExpression(QStringLiteral("^(/orders|/|/orders/[^/]+/cancel)$")),
    // The payment service: a payment made.
    QRegularExpression(QStringLiteral("^/(alipay|wechat)$")),
};
const QStringList kChangingMethods{"POST", "PUT", "PATCH", "DELETE"};

// The base server's stored pictures (heads, photos), which the app keeps once loaded: whether a
// page fetches them depends on what was shown before.
const QString kStoredPicturePath = QStringLiteral("/ci/user/img/dl");

// Gateway messages that only read ("MT"): the connect with its lists, the account, the settings
// login, a scene's members, a room's devices. Every other message type changes the house.
const QStringList kReadingGatewayTypes{"CNT", "GAC", "GRC", "GSD", "LCD"};

// The door module's open request; its probe only reads.
constexpr quint8 kDoorOpenCommand = 0xC5;

// ---- Controls the check leaves alone or reads otherwise ----

// A control of a scene (any scene when empty), by the end of its description: its class, object
// name and title ("QPushButton#addBtn \"＋\"").
struct ControlName {
    const char* scene;
    const char* control;
    const char* reason;

    bool names(const QString& sceneName, const QString& description) const {
        return (!*scene || sceneName == QLatin1String(scene)) &&
               description.endsWith(QString::fromUtf8(control));
    }
};

// Steppers: each tap of a quick pair counts, so their double tap sends its request twice.
const QList<ControlName> kSteppers{
    {"", "#oneAddShopCallBtn \"+\"", "a product row's \"+\" puts one more into the cart for each tap"},
    {"", "#oneSubShopCallBtn", "a product row's \"－\" takes one out of the cart for each tap"},
    {"", "#addBtn \"＋\"", "a cart line's quantity stepper"},
    {"", "#custBtn \"－\"", "a cart line's quantity stepper"},
    {"CommunityService/CS_productDetViewController", "QPushButton#addBtn",
     "the service product's quantity stepper"},
    {"CommunityService/CS_productDetViewController", "QPushButton#custBtn",
     "the service product's quantity stepper"},
    {"CommunityService/CS_containerViewController", "QPushButton#plusButton",
     "a service row's quantity stepper"},
    {"CommunityService/CS_containerViewController", "QPushButton#minusButton",
     "a service row's quantity stepper"},
};

// Controls that would take the check out of its world.
const QList<ControlName> kLeftOutControls{
    {"", "\"切换账号\"", "logs demo out"},
};

// Every registered scene opens against the demo world, directly or through its opener (the
// opener table that every check over the demo scenes shares): none is left out.
using DemoScenes::OpenedThrough;

// At most this many controls of one scene are tapped, top to bottom; a scene with more is a
// finding (none has so many).
constexpr int kMaxControls = 60;
// How many screens down an opener's lists are looked through for a control to tap.
constexpr int kScreensScrolled = 5;

QString sceneName(const SceneName& scene) {
    return SceneOpener::name(scene.storyboard, scene.identifier);
}

const ControlName* controlIn(const QList<ControlName>& table, const QString& scene, const QString& control) {
    for (const ControlName& entry : table)
        if (entry.names(scene, control)) return &entry;
    return nullptr;
}

// ---- What the demo servers, the gateway and the door module were sent ----

// What the world was sent, on every channel: the requests that change what a server keeps, the
// gateway's commands over TCP and through the broker, the discovery datagrams, the door module's
// frames, the calls placed and the URLs opened. (The requests that only read are the tap's when
// it starts them: TapRequests.)
class WorldRecord final {
public:
    explicit WorldRecord(Sandbox& sandbox)
        : m_sandbox(sandbox) {
        for (EndpointTable::Server role : EndpointTable::allServers())
            if (SimHttpServer* server = sandbox.server(role)) m_servers << server;
        m_servers << sandbox.paymentService();
    }

    void mark() {
        m_requests.clear();
        for (SimHttpServer* server : std::as_const(m_servers))
            m_requests << server->requests().size();
        m_commands = m_sandbox.gatewayCommands()->commands().size();
        m_published = m_sandbox.mqttBroker()->published().size();
        m_frames = m_sandbox.doorModule()->frames().size();
        m_discoveries = m_sandbox.gatewayUdp()->discoveries().size();
        m_calls = Dialer::shared()->dialedNumbers().size();
        m_urls = UIApplication::shared()->openedURLs().size();
    }

    // The acts since mark(), one entry each, in order: every message to the gateway, the door
    // module and their discovery, every call and URL opened, every request that changes what a
    // server keeps ("POST /api/orders/submit", "gateway GRC", "gateway HDD", "door frame 197",
    // "discovery", "call 0571-86001001").
    QStringList actsSinceMark() const {
        QStringList sent;
        for (int i = 0; i < m_servers.size(); ++i)
            for (const SimRequest& request : m_servers.at(i)->requests().mid(m_requests.value(i)))
                if (isChanging(request)) sent << request.method + u' ' + request.path;
        for (const QByteArray& command : m_sandbox.gatewayCommands()->commands().mid(m_commands))
            sent << QStringLiteral("gateway ") + gatewayType(command);
        for (const MqttBrokerSim::Published& message : m_sandbox.mqttBroker()->published().mid(m_published))
            // One message to the gateway, whichever link carries it: the link (home Wi-Fi or the
            // server) is what the app chose at that moment, not what the tap did.
            sent << QStringLiteral("gateway ") + gatewayType(message.payload);
        for (const DoorModuleSim::Frame& frame : m_sandbox.doorModule()->frames().mid(m_frames))
            sent << QStringLiteral("door frame %1").arg(frame.command);
        for (qsizetype i = m_discoveries; i < m_sandbox.gatewayUdp()->discoveries().size(); ++i)
            sent << QStringLiteral("discovery");
        for (const QString& number : Dialer::shared()->dialedNumbers().mid(m_calls))
            sent << QStringLiteral("call ") + number;
        for (const UIApplication::OpenedURL& opened : UIApplication::shared()->openedURLs().mid(m_urls))
            if (!opened.url.scheme().startsWith(QLatin1String("tel")))
                sent << QStringLiteral("open ") + opened.url.toString();
        return sent;
    }

    // Whether an act changed the world: a request that changes what a server keeps, a gateway
    // message that does not only read (over TCP or through the broker), a door's opening.
    static bool changesTheWorld(const QString& act) {
        static const QRegularExpression message(QStringLiteral("^gateway (.*)$"));
        if (const QRegularExpressionMatch gateway = message.match(act); gateway.hasMatch())
            return !kReadingGatewayTypes.contains(gateway.captured(1));
        if (act.startsWith(QLatin1String("door frame ")))
            return act == QStringLiteral("door frame %1").arg(kDoorOpenCommand);
        return kChangingMethods.contains(act.section(u' ', 0, 0));
    }

    // Whether a request changes what the server keeps.
    static bool isChanging(const QString& method, const QString& path) {
        if (!kChangingMethods.contains(method)) return false;
        return std::any_of(
            kChangingPaths.begin(), kChangingPaths.end(),
            [&path](const QRegularExpression& changing) { return changing.match(path).hasMatch(); });
    }

private:
    static bool isChanging(const SimRequest& request) { return isChanging(request.method, request.path); }
    static QString gatewayType(const QByteArray& message) {
        static const QRegularExpression type(QStringLiteral("\"MT\"\\s*:\\s*\"([A-Za-z]+)\""));
        const QString mt = type.match(QString::fromUtf8(message)).captured(1);
        return mt.isEmpty() ? QStringLiteral("(no type)") : mt;
    }

    Sandbox& m_sandbox;
    QList<SimHttpServer*> m_servers;
    QList<qsizetype> m_requests;
    qsizetype m_commands = 0;
    qsizetype m_published = 0;
    qsizetype m_frames = 0;
    qsizetype m_discoveries = 0;
    qsizetype m_calls = 0;
    qsizetype m_urls = 0;
};

// The requests a tap itself starts, while its touches are delivered ("GET /ci/user/village/devs"),
// as the app sends them. What a page reads later (by a timer, a background job, an answer) is the
// page's, and how often depends on caches and timing: those are not the tap's.
class TapRequests final {
public:
    TapRequests() {
        s_record = this;
        ActObserver::set(&TapRequests::acted);
    }
    ~TapRequests() {
        ActObserver::set(&ActivationGuard::holdCurrent);
        s_record = nullptr;
    }
    TapRequests(const TapRequests&) = delete;
    TapRequests& operator=(const TapRequests&) = delete;

    void clear() { m_reads.clear(); }
    // The requests that only read since clear(), sorted.
    QStringList reads() const {
        QStringList sorted = m_reads;
        sorted.sort();
        return sorted;
    }

private:
    // Beside the guard, which the application object tells of every act.
    static void acted(QObject* waitingUntil) {
        if (auto* task = qobject_cast<HttpTask*>(waitingUntil);
            task && s_record && ActivationGuard::isDeliveringTouch()) {
            const QString path = task->url().path();
            const bool picture =
                path == kStoredPicturePath || task->url().toString().startsWith(ServerAddress::imageServer());
            if (!picture && !WorldRecord::isChanging(task->method(), path))
                s_record->m_reads << task->method() + u' ' + path;
        }
        ActivationGuard::holdCurrent(waitingUntil);
    }

    static inline TapRequests* s_record = nullptr;
    QStringList m_reads;
};

// ---- What is on screen: pages, sheets and alerts ----

struct Screenful {
    QList<QPointer<QObject>> pages; // pushed or presented pages, pop-ups, bottom sheets, picture viewers
    QList<QPointer<QObject>> alerts;

    // The entries of `now` that were not there `before`: their classes, an alert by its title too.
    static QStringList added(const QList<QPointer<QObject>>& before, const QList<QPointer<QObject>>& now) {
        QStringList entries;
        for (const QPointer<QObject>& entry : now)
            if (entry && !before.contains(entry)) entries << describe(entry);
        return entries;
    }
    // Whether something of `before` has gone by `now`.
    static bool anyGone(const QList<QPointer<QObject>>& before, const QList<QPointer<QObject>>& now) {
        return std::any_of(before.begin(), before.end(),
                           [&now](const QPointer<QObject>& entry) { return !entry || !now.contains(entry); });
    }

private:
    static QString describe(const QObject* entry) {
        const QString name = QString::fromLatin1(entry->metaObject()->className());
        const auto* alert = qobject_cast<const AlertController*>(entry);
        return alert ? name + QStringLiteral(" \"%1\"").arg(alert->title()) : name;
    }
};

Screenful screenful(Window* window) {
    Screenful shown;
    ViewController* root = window->rootViewController();
    if (!root) return shown;
    for (ViewController* page = root->presentedViewController(); page;
         page = page->presentedViewController()) {
        if (qobject_cast<AlertController*>(page))
            shown.alerts << page;
        else
            shown.pages << page;
    }
    for (ViewController* page : allPages(root)) {
        // The user-centre drawer, slid open, is a sheet of its own.
        if (auto* drawer = qobject_cast<FEPopupMenuController*>(page))
            if (drawer->panelOffset() > 0) shown.pages << drawer;
        // A navigation controller's root page comes with it: the pages pushed on it count.
        if (auto* navigation = qobject_cast<NavigationController*>(page))
            for (ViewController* pushed : navigation->viewControllers().mid(1))
                shown.pages << pushed;
        for (ViewController* popup : PopupPresenter::popupViewControllers(page))
            shown.pages << popup;
    }
    for (QWidget* sheet : window->findChildren<QWidget*>())
        if ((qobject_cast<MenuView*>(sheet) || qobject_cast<PicAndTextActionSheet*>(sheet) ||
             qobject_cast<ImageBrowser*>(sheet)) &&
            sheet->isVisible())
            shown.pages << sheet;
    return shown;
}

// Hands every event the application object delivers to `receiver` to `seen`.
class EventRecorder final : public QObject {
public:
    EventRecorder(const QObject* receiver, std::function<void(const QEvent*)> seen)
        : m_receiver(receiver)
        , m_seen(std::move(seen)) {
        qApp->installEventFilter(this);
    }
    ~EventRecorder() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_receiver) m_seen(event);
        return false;
    }

private:
    const QObject* m_receiver;
    std::function<void(const QEvent*)> m_seen;
};

// ---- The controls of a scene ----

struct Control {
    QString key;   // the label and where it lies: the same for the control of a scene opened anew
    QString label; // what it is ("QPushButton#addBtn \"＋\"", "TableView#mTableView row 0.1")
    QPoint at;     // window coordinates
    bool checked = false;
};

QString describe(const QWidget* widget) {
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) text += u'#' + widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        if (!button->text().isEmpty()) text += QStringLiteral(" \"%1\"").arg(button->text());
    return text;
}

// The part of `widget` on screen, in window coordinates: clipped by every widget it lies in.
QRect shownRect(const QWidget* widget) {
    const QWidget* window = widget->window();
    QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* outer = widget->parentWidget(); outer && outer != window;
         outer = outer->parentWidget())
        rect &= QRect(outer->mapTo(window, QPoint(0, 0)), outer->size());
    return rect & window->rect();
}

// Whether a finger at `at` reaches `widget` (or something inside it).
bool reaches(QWidget* window, QPoint at, const QWidget* widget) {
    const QWidget* hit = window->childAt(at);
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

// Buttons, and the widgets that the app taps like buttons: tiles, switches, covers.
bool isControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const Rbtn*>(widget) ||
           qobject_cast<const Switch*>(widget) || qobject_cast<const TapView*>(widget);
}

// The controls on the window, but for those of `leftOut` (the root tab bar: its buttons are the
// tab bar scene's).
QList<Control> controlsOn(Window* window, const QWidget* leftOut) {
    QList<Control> controls;
    QSet<QString> keys;
    const auto add = [&](QWidget* widget, const QString& what) {
        if (leftOut && leftOut->isAncestorOf(widget)) return;
        const QRect rect = shownRect(widget);
        if (rect.isEmpty() || !reaches(window, rect.center(), widget)) return;
        const QString at = QStringLiteral(" at %1,%2").arg(rect.center().x()).arg(rect.center().y());
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        Control control{what + at, what, rect.center(), button && button->isChecked()};
        if (keys.contains(control.key)) return;
        keys.insert(control.key);
        controls << control;
    };
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (isControl(widget) && widget->isVisible() && widget->isEnabled()) add(widget, describe(widget));
    for (TapGestureRecognizer* tap : window->findChildren<TapGestureRecognizer*>())
        if (tap->isEnabled() && tap->numberOfTapsRequired() == 1 && tap->view() && tap->view()->isVisible())
            add(tap->view(), describe(tap->view()) + QStringLiteral(" (tap)"));
    const QList<TableView*> tables = window->findChildren<TableView*>();
    for (TableView* table : tables) {
        if (!table->isVisible()) continue;
        for (TableViewCell* cell : table->visibleCells()) {
            const IndexPath path = table->indexPathForCell(cell);
            add(cell, QStringLiteral("%1 row %2.%3").arg(describe(table)).arg(path.section).arg(path.row));
        }
    }
    for (CollectionView* grid : window->findChildren<CollectionView*>()) {
        if (!grid->isVisible()) continue;
        for (CollectionViewCell* cell : grid->visibleCells()) {
            const IndexPath path = grid->indexPathForCell(cell);
            add(cell, QStringLiteral("%1 item %2.%3").arg(describe(grid)).arg(path.section).arg(path.item()));
        }
    }
    // Top to bottom, left to right: the order a page's lists were filled in does not matter.
    std::stable_sort(controls.begin(), controls.end(), [](const Control& a, const Control& b) {
        return std::pair(a.at.y(), a.at.x()) < std::pair(b.at.y(), b.at.x());
    });
    return controls;
}

// ---- The check ----

// The entries of `list` that are not matched by one of `other`, each entry once for each time it
// is there more often.
QStringList minus(QStringList list, const QStringList& other) {
    for (const QString& entry : other)
        list.removeOne(entry);
    return list;
}

// How often each entry of `list` stands in it, most often first.
QList<qsizetype> repeats(const QStringList& list) {
    QList<qsizetype> counts;
    QStringList seen;
    for (const QString& entry : list)
        if (!seen.contains(entry)) {
            seen << entry;
            counts << list.count(entry);
        }
    std::sort(counts.rbegin(), counts.rend());
    return counts;
}

// Whether `counts` has more entries than `limits`, or one entry more often than its place there.
bool exceeds(const QList<qsizetype>& counts, const QList<qsizetype>& limits) {
    if (counts.size() > limits.size()) return true;
    for (qsizetype i = 0; i < counts.size(); ++i)
        if (counts.at(i) > limits.at(i)) return true;
    return false;
}

// What one click or double click on a control did.
struct Outcome {
    QStringList sent;    // every act on every channel (WorldRecord), sorted
    QStringList reads;   // the requests that only read that the tap itself started, sorted
    QStringList shown;   // the pages, sheets and alerts it brought up, sorted
    QStringList changes; // what of `sent` changed the world
    // Controls that came where none of their kind was (a row that opens in place shows them).
    QList<Control> revealed;
    // It only changed the page on top in place: nothing sent, shown or gone.
    bool inPlace = false;
    // Nothing sent, shown or gone, the same page on top and its controls as they were: the scene
    // is as fresh as before.
    bool untouched = false;
    // The app's stored settings changed (UserDefaults: a house chosen, a door list's state).
    bool keptChanged = false;

    bool changesWhatIsKept() const { return !changes.isEmpty() || keptChanged; }
};

// A control to check: clicked, then double-clicked, each time in the scene opened anew and, for a
// control that a click of the scene shows in place, after that click (`through`).
struct Entry {
    std::optional<Control> through;
    Control control;

    QString key() const { return (through ? through->key + QStringLiteral(" > ") : QString()) + control.key; }
    QString label() const {
        return (through ? through->label + QStringLiteral(" > ") : QString()) + control.label;
    }
};

class SceneCheck final {
public:
    SceneCheck(const SceneName& scene, Sandbox& sandbox, AppDelegate* delegate)
        : m_scene(scene)
        , m_name(sceneName(scene))
        , m_delegate(delegate)
        , m_world(sandbox) {}

    // Opens the scene and checks each of its controls in turn: a click and a double click, each in
    // the scene as it opens (opened anew unless the click before left it untouched), must do the
    // same. The findings, one line each.
    QStringList run() {
        if (!open()) return m_findings << QStringLiteral("the scene did not open");
        m_freshThrough = QString();
        m_tabIndex = m_delegate->tabbarVC() ? m_delegate->tabbarVC()->selectedIndex() : -1;
        QList<Entry> queue;
        QSet<QString> queued;
        const auto enqueue = [&](const Entry& entry) {
            if (queued.contains(entry.key())) return;
            queued.insert(entry.key());
            queue << entry;
        };
        for (const Control& control : controls())
            enqueue({std::nullopt, control});
        for (int count = 0; !queue.isEmpty() && !m_stopped; ++count) {
            const Entry entry = queue.takeFirst();
            if (count == kMaxControls) {
                m_findings << QStringLiteral("more than %1 controls: those from %2 on went unchecked")
                                  .arg(kMaxControls)
                                  .arg(entry.key());
                break;
            }
            if (const ControlName* left = controlIn(kLeftOutControls, m_name, entry.control.label)) {
                m_skipped << entry.label() + QStringLiteral(": ") + QString::fromUtf8(left->reason);
                continue;
            }
            // A stepper counts each tap: its double click does more than its click, as it should.
            const bool stepper = controlIn(kSteppers, m_name, entry.control.label);
            std::optional<Outcome> single;
            if (!stepper) {
                const std::optional<Control> control = freshScene(entry);
                if (!control) continue;
                single = click(*control, 1, entry);
                // A row that opened in place: what it shows is checked too, reached through it.
                if (!entry.through && single->inPlace)
                    for (const Control& shown : std::as_const(single->revealed))
                        enqueue({*control, shown});
            }
            const std::optional<Control> control = freshScene(entry);
            if (!control) continue;
            const Outcome twice = click(*control, 2, entry);
            if (!single) continue;
            QStringList differences = differencesBetween(*single, twice, true);
            if (!differences.isEmpty() && single->changesWhatIsKept()) {
                // The click left the servers or the app otherwise than it found them (an order
                // made, a house chosen, a line deleted), and the double click met that: it is
                // compared again with a click that meets what the double click left.
                const std::optional<Control> again = freshScene(entry);
                if (!again) continue;
                differences = differencesBetween(click(*again, 1, entry), twice, false);
            }
            if (!differences.isEmpty())
                m_findings << entry.key() + QStringLiteral(": a double click did otherwise than a click: ") +
                                  differences.join(QStringLiteral("; "));
        }
        return m_findings;
    }
    QStringList skipped() const { return m_skipped; }

private:
    Window* window() const { return m_delegate->window(); }
    // The root tab bar's buttons switch tabs, outside the scene; the tab bar scene checks them.
    QWidget* tabBarUnlessScene() const {
        LSTabBarViewController* tabs = m_delegate->tabbarVC();
        return tabs && m_scene != ShellScenes::kTableBar ? tabs->tabbarView() : nullptr;
    }
    QList<Control> controls() const { return controlsOn(window(), tabBarUnlessScene()); }

    // The control on screen now that is `wanted`: where it was, or else the first of its kind.
    std::optional<Control> find(const Control& wanted) const {
        const QList<Control> shown = controls();
        for (const Control& control : shown)
            if (control.key == wanted.key) return control;
        for (const Control& control : shown)
            if (control.label == wanted.label) return control;
        return std::nullopt;
    }

    // The scene as a person finds it for `entry`: opened anew, unless the click before left it as
    // it was, and the click that shows the entry's control made. The control, or none (noted)
    // when it is not there.
    std::optional<Control> freshScene(const Entry& entry) {
        const QString through = entry.through ? entry.through->key : QString();
        if (m_freshThrough != through) {
            m_freshThrough.reset();
            if (!reopen()) {
                m_findings << QStringLiteral("the scene did not open again before ") + entry.key();
                m_stopped = true;
                return std::nullopt;
            }
            if (entry.through) {
                const std::optional<Control> step = find(*entry.through);
                if (!step) {
                    m_skipped << entry.label() + QStringLiteral(": the scene opened anew shows no ") +
                                     entry.through->label;
                    return std::nullopt;
                }
                TestSupport::quickTaps(window()->windowHandle(), {step->at});
                if (const QString busy = settle(true); !busy.isEmpty()) {
                    m_findings << entry.key() + QStringLiteral(": %1 did not end").arg(busy);
                    return std::nullopt;
                }
            }
            m_freshThrough = through;
        }
        const std::optional<Control> control = find(entry.control);
        if (!control) m_skipped << entry.label() + QStringLiteral(": not there in the scene opened anew");
        return control;
    }

    // Opens the scene and lets it settle; false, with a finding, when it does not come.
    bool open() {
        m_activity.startRecording(); // goes on if reopen() started it
        const QString problem = openScene(m_name);
        m_activity.stopRecording();
        if (!problem.isEmpty()) m_findings << QStringLiteral("opening the scene: ") + problem;
        return problem.isEmpty();
    }

    // Shows the scene named ("STORYBOARD/SCENE"), through its opener when it is listed, and waits
    // until it has settled. Empty when it did, else what went wrong.
    QString openScene(const QString& name) {
        const OpenedThrough* through = DemoScenes::openerOf(name);
        if (!through) {
            const int slash = int(name.indexOf(u'/'));
            if (!SceneOpener::open(name.left(slash), name.mid(slash + 1)))
                return name + QStringLiteral(": the storyboard cannot make it");
            const QString busy = settle(true);
            return busy.isEmpty() ? QString() : busy + QStringLiteral(" did not end");
        }
        if (const QString problem = openScene(QString::fromUtf8(through->opener)); !problem.isEmpty())
            return problem;
        for (const char* tap : through->taps) {
            const QString wanted = QString::fromUtf8(tap);
            if (wanted.startsWith(DemoScenes::kTyped)) {
                if (const QString missing = DemoScenes::takeStep(window(), wanted); !missing.isEmpty())
                    return missing;
                if (const QString busy = settle(true); !busy.isEmpty())
                    return busy + QStringLiteral(" did not end");
                continue;
            }
            std::optional<Control> control = shownControl(wanted);
            // Not on screen: the lists of the page scroll on, as a person looks further down (the
            // checks before may have used up what the first screen offered).
            for (int screen = 0; !control && screen < kScreensScrolled && scrollListsDown(); ++screen) {
                if (const QString busy = settle(true); !busy.isEmpty())
                    return busy + QStringLiteral(" did not end");
                control = shownControl(wanted);
            }
            if (!control) return QStringLiteral("nothing to tap for %1").arg(wanted);
            QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, control->at);
            if (const QString busy = settle(true); !busy.isEmpty())
                return busy + QStringLiteral(" did not end");
        }
        const ViewController* top = pageOnTop(window()->rootViewController());
        const QString shownClass = QString::fromLatin1(top ? top->metaObject()->className() : "nothing");
        if (shownClass != classOf(name))
            return QStringLiteral("the opener showed %1, not %2").arg(shownClass, name);
        return {};
    }

    // The first control on screen that `wanted` names (as DemoScenes::controlNamed() finds it).
    std::optional<Control> shownControl(const QString& wanted) const {
        for (const Control& control : controlsOn(window(), nullptr))
            if (control.label.endsWith(wanted) || control.key.endsWith(wanted)) return control;
        return std::nullopt;
    }

    // Scrolls every list of the page on top down by most of its height; false when none moved.
    bool scrollListsDown() {
        ViewController* top = pageOnTop(window()->rootViewController());
        bool moved = false;
        for (TableView* list :
             top && top->isViewLoaded() ? top->view()->findChildren<TableView*>() : QList<TableView*>()) {
            if (!list->isVisible()) continue;
            const qreal bottom = qMax(0.0, list->contentSize().height() - list->height());
            const qreal y = qMin(bottom, list->contentOffset().y() + list->height() * 0.8);
            if (y <= list->contentOffset().y()) continue;
            list->setContentOffset(QPointF(list->contentOffset().x(), y));
            moved = true;
        }
        return moved;
    }

    // The class of the scene's page, as its storyboard makes it (or as the opener table names it).
    QString classOf(const QString& name) {
        QString& known = m_classes[name];
        if (known.isEmpty()) known = DemoScenes::pageClassOf(name);
        return known;
    }

    // Everything over the pages goes (drawers, presented pages, bottom sheets), the scene's tab is
    // selected again with its stack at the root, and the scene opens anew.
    bool reopen() {
        m_activity.startRecording();
        ViewController* root = window()->rootViewController();
        for (ViewController* page : root ? allPages(root) : QList<ViewController*>())
            if (auto* drawer = qobject_cast<FEPopupMenuController*>(page))
                if (drawer->panelOffset() > 0) drawer->dismiss();
        if (root && root->presentedViewController()) root->dismissViewControllerAnimated(false);
        for (QWidget* sheet : window()->findChildren<PicAndTextActionSheet*>())
            sheet->deleteLater();
        for (ImageBrowser* pictures : window()->findChildren<ImageBrowser*>())
            pictures->dismiss();
        // The bottom menus (a product's specification sheet) on the window's one menu layer.
        for (MenuView* menu : LSActionView::sharedActionView()->menus())
            LSActionView::sharedActionView()->dismissMenu(menu, false);
        // Every tab's stack at its root (the hidden ones first, so no page of theirs shows again on
        // the way), then the scene's tab selected as the app's pages select one: its button too.
        if (LSTabBarViewController* tabs = m_delegate->tabbarVC()) {
            QList<ViewController*> stacks = tabs->viewControllers();
            stacks.move(stacks.indexOf(tabs->selectedViewController()), stacks.size() - 1);
            for (ViewController* tab : std::as_const(stacks))
                if (auto* navigation = qobject_cast<NavigationController*>(tab))
                    navigation->popToRootViewControllerAnimated(false);
            if (m_tabIndex >= 0 && tabs->selectedIndex() != m_tabIndex)
                NotificationCenter::defaultCenter()->post(NotificationNames::TabbarSeletedButton, m_tabIndex);
        }
        // The pages that went are gone, as they are by the time a person opens the next one.
        runQueuedWork();
        return open();
    }

    QString settle(bool all) { return AppActivity::settle(m_activity, window(), all); }

    // One tap on the control, or a double tap as a quick person makes it (40 ms apart, the first
    // tap's requests answered and its pages in place before the second), and what came of it.
    Outcome click(const Control& control, int taps, const Entry& entry) {
        const Screenful before = screenful(window());
        const ViewController* topBefore = pageOnTop(window()->rootViewController());
        const QList<Control> controlsBefore = controls();
        const QVariantMap keptBefore = UserDefaults::standardUserDefaults()->dictionaryRepresentation();
        m_world.mark();
        m_tapRequests.clear();
        m_activity.startRecording();
        QString busyBetween;
        if (taps == 1) {
            TestSupport::quickTaps(window()->windowHandle(), {control.at});
        } else {
            TestSupport::doubleTapInWindow(window()->windowHandle(), control.at, [&] {
                m_activity.holdShortTimers();
                busyBetween = settle(false);
                m_activity.releaseTimers();
            });
        }
        const QString busyAfter = settle(true);
        m_activity.stopRecording();
        const Screenful after = screenful(window());
        const QList<Control> controlsAfter = controls();

        const QString what = entry.key() + (taps == 1 ? QStringLiteral(", clicked: ") : QStringLiteral(": "));
        for (const QString& busy : {busyBetween, busyAfter})
            if (!busy.isEmpty())
                m_findings << what + QStringLiteral("%1 did not end within %2 ms").arg(busy).arg(kSettleMs);
        Outcome outcome;
        outcome.sent = m_world.actsSinceMark();
        outcome.sent.sort();
        outcome.reads = m_tapRequests.reads();
        for (const QString& act : std::as_const(outcome.sent))
            if (WorldRecord::changesTheWorld(act)) outcome.changes << act;
        const QStringList pages = Screenful::added(before.pages, after.pages);
        const QStringList alerts = Screenful::added(before.alerts, after.alerts);
        outcome.shown = pages + alerts;
        outcome.shown.sort();
        QSet<QString> labelsBefore;
        for (const Control& shown : controlsBefore)
            labelsBefore.insert(shown.label);
        for (const Control& shown : controlsAfter)
            if (!labelsBefore.contains(shown.label)) outcome.revealed << shown;
        const auto sameControls = [&] {
            if (controlsBefore.size() != controlsAfter.size()) return false;
            for (int i = 0; i < controlsBefore.size(); ++i)
                if (controlsBefore.at(i).key != controlsAfter.at(i).key ||
                    controlsBefore.at(i).checked != controlsAfter.at(i).checked)
                    return false;
            return true;
        };
        outcome.inPlace = outcome.sent.isEmpty() && outcome.reads.isEmpty() && outcome.shown.isEmpty() &&
                          !Screenful::anyGone(before.pages, after.pages) &&
                          !Screenful::anyGone(before.alerts, after.alerts) &&
                          pageOnTop(window()->rootViewController()) == topBefore;
        outcome.untouched = outcome.inPlace && sameControls();
        outcome.keptChanged = UserDefaults::standardUserDefaults()->dictionaryRepresentation() != keptBefore;
        if (!outcome.untouched) m_freshThrough.reset();
        if (taps == 1) return outcome;

        // One double tap opens at most one page or sheet, brings up at most one alert, and sends
        // each change once (a stepper's aside).
        if (pages.size() > 1)
            m_findings << what + QStringLiteral("opened ") + pages.join(QStringLiteral(", "));
        if (alerts.size() > 1) m_findings << what + QStringLiteral("brought up %1 alerts").arg(alerts.size());
        if (controlIn(kSteppers, m_name, entry.control.label)) return outcome;
        QSet<QString> reported;
        for (const QString& change : std::as_const(outcome.changes))
            if (outcome.changes.count(change) > 1 && !reported.contains(change)) {
                reported.insert(change);
                m_findings
                    << what +
                           QStringLiteral("sent %1 %2 times").arg(change).arg(outcome.changes.count(change));
            }
        return outcome;
    }

    // What the double click did otherwise than the click, none when they did the same. A double
    // click does what a click does: it sends nothing more on any channel (requests, gateway
    // commands, door frames, discoveries, calls) and brings up the same pages, sheets and alerts.
    // Sending less is no fault: the scene the double click meets keeps what the click
    // before it left in the app's caches (a door list fetched), which it need not fetch again.
    // When the world changed between the two (`sameWorld` false), what lies at the control's
    // place may have changed with it (the next cart line where one was deleted): then the double
    // click sends no more messages than the click, and repeats none more often.
    static QStringList differencesBetween(const Outcome& single, const Outcome& twice, bool sameWorld) {
        QStringList differences;
        const auto differ = [&differences](const QString& what, const QStringList& only) {
            if (!only.isEmpty()) differences << what + only.join(QStringLiteral(", "));
        };
        const auto more = [sameWorld](const QStringList& doubled, const QStringList& once) {
            if (sameWorld) return minus(doubled, once);
            return exceeds(repeats(doubled), repeats(once)) ? doubled : QStringList();
        };
        differ(QStringLiteral("sent only by the double click: "), more(twice.sent, single.sent));
        differ(QStringLiteral("read only by the double click: "), more(twice.reads, single.reads));
        differ(QStringLiteral("shown only after the double click: "), minus(twice.shown, single.shown));
        differ(QStringLiteral("shown only after the click: "), minus(single.shown, twice.shown));
        return differences;
    }

    SceneName m_scene;
    QString m_name;
    AppDelegate* m_delegate;
    WorldRecord m_world;
    TapRequests m_tapRequests;
    Activity m_activity;
    QHash<QString, QString> m_classes;
    int m_tabIndex = -1;
    // The key of the control whose click the scene shows, opened anew ("" for none); none when a
    // click has changed it since.
    std::optional<QString> m_freshThrough;
    bool m_stopped = false;
    QStringList m_findings;
    QStringList m_skipped;
};

} // namespace

// Every registered scene against the demo world, logged in as demo with 101室 and its gateway
// (and the pages no storyboard makes, through their openers): each visible control, table row
// and grid item clicked once, then double-clicked as a quick person does, 40 ms apart, the first
// tap's requests answered and its pages in place before the second, each time in the scene as it
// opens. A double click does what a click does: the same requests, gateway commands on every
// channel, door frames, discoveries and calls, the same pages, sheets and alerts (a stepper's
// aside, which counts each tap); and it sends each request, gateway command or door command that
// changes the world once. What a click shows in place (a row that opens) is checked the same way.
// The check, shared by the test classes below, which split the registered scenes between them
// so that each stays short: every registered scene belongs to one of them.
class SceneDoubleTapCheck : public QObject {
    Q_OBJECT
protected:
    // Its share of the scenes.
    static void addSceneRows(int part, int parts) { DemoScenes::addSceneRows(part, parts); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    // Demo logged in as the app's login leaves him, in 101室 with its gateway at home; the scene
    // opened and each of its controls double-tapped.
    void doubleTapDoesOneThing() {
        QFETCH(QString, scene);

        Sandbox sandbox;
        QString error;
        AppDelegate* delegate = DemoScenes::launchAsDemo(sandbox, &error);
        QVERIFY2(delegate, qPrintable(error));

        SceneCheck check(DemoScenes::sceneOf(scene), sandbox, delegate);
        const QStringList findings = check.run();
        for (const QString& skipped : check.skipped())
            qInfo("%s: left alone: %s", qPrintable(scene), qPrintable(skipped));
        // One line each as well: QtTest cuts a long failure message short.
        for (const QString& finding : findings)
            qWarning("%s: %s", qPrintable(scene), qPrintable(finding));
        QVERIFY2(findings.isEmpty(),
                 qPrintable(QStringLiteral("\n  ") + findings.join(QStringLiteral("\n  "))));
    }
};

// The scenes in seventeen shares: on two loaded cores a share of ten scenes ran up to 120 s.
class SceneDoubleTapFirstTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(0, 17); }
};

class SceneDoubleTapSecondTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(1, 17); }
};

class SceneDoubleTapThirdTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(2, 17); }
};

class SceneDoubleTapFourthTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(3, 17); }
};

class SceneDoubleTapFifthTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(4, 17); }
};

class SceneDoubleTapSixthTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(5, 17); }
};

class SceneDoubleTapSeventhTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(6, 17); }
};

class SceneDoubleTapEighthTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(7, 17); }
};

class SceneDoubleTapNinthTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(8, 17); }
};

class SceneDoubleTapTenthTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(9, 17); }
};

class SceneDoubleTapEleventhTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(10, 17); }
};

class SceneDoubleTapTwelfthTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(11, 17); }
};

class SceneDoubleTapThirteenthTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(12, 17); }
};

class SceneDoubleTapFourteenthTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(13, 17); }
};

class SceneDoubleTapFifteenthTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(14, 17); }
};

class SceneDoubleTapSixteenthTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(15, 17); }
};

class SceneDoubleTapSeventeenthTest : public SceneDoubleTapCheck {
    Q_OBJECT
private Q_SLOTS:
    void doubleTapDoesOneThing_data() { addSceneRows(16, 17); }
};

class DoubleTapSupportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondPressIsADoubleClick() {
        QWidget window;
        window.resize(200, 100);
        auto* button = new QPushButton(QStringLiteral("tap"), &window);
        button->setGeometry(50, 30, 100, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        struct Seen {
            QEvent::Type type;
            quint64 timestamp;
        };
        QList<Seen> seen;
        EventRecorder recorder(button, [&seen](const QEvent* event) {
            const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
            if (mouse && event->type() != QEvent::MouseMove) seen.append({event->type(), mouse->timestamp()});
        });
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        int clicksBetween = -1;
        TestSupport::doubleTap(button, [&] { clicksBetween = clicks; });

        QCOMPARE(clicksBetween, 1);
        QCOMPARE(clicks, 2); // a button takes the double click as its second press
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen.at(0).type, QEvent::MouseButtonPress);
        QCOMPARE(seen.at(1).type, QEvent::MouseButtonRelease);
        QCOMPARE(seen.at(2).type, QEvent::MouseButtonDblClick);
        QCOMPARE(seen.at(3).type, QEvent::MouseButtonRelease);
        QCOMPARE(seen.at(2).timestamp - seen.at(0).timestamp, quint64(TestSupport::kDoubleTapPressesApartMs));
    }
};

NW_TEST(DoubleTapSupportTest)
NW_TEST(SceneDoubleTapFirstTest)
NW_TEST(SceneDoubleTapSecondTest)
NW_TEST(SceneDoubleTapThirdTest)
NW_TEST(SceneDoubleTapFourthTest)
NW_TEST(SceneDoubleTapFifthTest)
NW_TEST(SceneDoubleTapSixthTest)
NW_TEST(SceneDoubleTapSeventhTest)
NW_TEST(SceneDoubleTapEighthTest)
NW_TEST(SceneDoubleTapNinthTest)
NW_TEST(SceneDoubleTapTenthTest)
NW_TEST(SceneDoubleTapEleventhTest)
NW_TEST(SceneDoubleTapTwelfthTest)
NW_TEST(SceneDoubleTapThirteenthTest)
NW_TEST(SceneDoubleTapFourteenthTest)
NW_TEST(SceneDoubleTapFifteenthTest)
NW_TEST(SceneDoubleTapSixteenthTest)
NW_TEST(SceneDoubleTapSeventeenthTest)
#include "SceneDoubleTapTest.moc"
