#include "DemoScenes.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Window.h"
#include "shell/PVBaseViewController.h"
#include "support/TestSupport.h"
#include "support/WayBack.h"
#include "ui/SharedScenes.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTextEdit>
#include <optional>

// The names of this file stay in a namespace of their own: the test program compiles its files
// in batches.
namespace SceneReturn {

// Declared here, so that they stand before the names of other files of a batch.
using DemoScenes::Control;
using DemoScenes::controlsOn;
using DemoScenes::isControl;
using DemoScenes::pageOnTop;
using DemoScenes::reaches;
using DemoScenes::SceneOpening;
using DemoScenes::shownRect;
using DemoScenes::WorldRecord;

// The app's timers run this many times faster than a clock: count-downs of minutes still run
// while the check looks at a scene, and a page slides in a few milliseconds.
constexpr double kRate = 10;
// A look watches the screen this long (in the app's seconds) for what moves by itself: a
// count-down ticks, a banner turns.
constexpr double kWatchSeconds = 4;
// Real time that a text which moved only in its digits (or a count-down) is given to move again
// (a count-down of the clock's whole seconds) before it counts as changed (or stopped).
constexpr int kMoveAgainMs = 2500;

// Every registered scene is checked, as it opens (through its opener where DemoScenes lists one);
// none is left out. The roads that do not lead to a scene are said in the log: another tab for
// the scenes presented over the tab bar (the tab bar itself, the login pages).

// Scenes whose state is set up first as a person would before leaving them, step by step: text
// typed into the field of that object name, or a tap on the control whose label ends so. (The
// invite page's code, which counts down too, comes only from the user centre's drawer, which the
// check does not open: the page is checked without a house.)
struct SetUpStep {
    enum Kind { Type, Tap } kind;
    const char* target;
    const char* text;
};
struct SetUp {
    const char* scene;
    QList<SetUpStep> steps;
};
const QList<SetUp> kSetUps{
    // A code asked for (竹溪苑201室 takes the number the estate office has on record): the
    // count-down until another may be asked for runs.
    {"MainStoryboard/PVBindingVertify",
     {{SetUpStep::Type, "phoneNumTf", "13800000001"}, {SetUpStep::Tap, "#sendMsgBtn \"获取验证码\"", ""}}},
};

template <class Entry> const Entry* entryOf(const QList<Entry>& table, const QString& scene) {
    for (const Entry& entry : table)
        if (scene == QLatin1String(entry.scene)) return &entry;
    return nullptr;
}

// A blank page of the estate pages' kind, with their back button: what a push message opens over
// whatever shows. Like the app's pages, it shows the navigation bar that a page under it may hide.
class CoverPage final : public PVBaseViewController {
    Q_OBJECT
public:
    using PVBaseViewController::PVBaseViewController;

protected:
    void viewDidLoad() override {
        PVBaseViewController::viewDidLoad();
        setTitle(QStringLiteral("消息"));
    }
    void viewWillAppear(bool animated) override {
        PVBaseViewController::viewWillAppear(animated);
        if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
    }
};

// ---- What a scene shows ----

// A widget's kind: its class and object name.
QString kindOf(const QWidget* widget) {
    QString kind = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) kind += u'#' + widget->objectName();
    return kind;
}

// Where a widget lies, as a path from the window: at each level its row or item in a list, or
// its kind and place among the shown children of its parent of that kind (top to bottom, left to
// right), so that a page that builds the same views again gives the same paths.
class Paths final {
public:
    QString of(const QWidget* widget) {
        if (!widget || widget->isWindow()) return {};
        if (const auto known = m_paths.constFind(widget); known != m_paths.constEnd()) return *known;
        const QString path = of(widget->parentWidget()) + u'/' + step(widget);
        m_paths.insert(widget, path);
        return path;
    }

private:
    template <class List> static List* enclosing(const QWidget* widget) {
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
            if (auto* list = qobject_cast<List*>(up)) return list;
        return nullptr;
    }

    static QString step(const QWidget* widget) {
        if (auto* cell = qobject_cast<TableViewCell*>(const_cast<QWidget*>(widget)))
            if (TableView* table = enclosing<TableView>(widget)) {
                const IndexPath at = table->indexPathForCell(cell);
                return QStringLiteral("row %1.%2").arg(at.section).arg(at.row);
            }
        if (auto* cell = qobject_cast<CollectionViewCell*>(const_cast<QWidget*>(widget)))
            if (CollectionView* grid = enclosing<CollectionView>(widget)) {
                const IndexPath at = grid->indexPathForCell(cell);
                return QStringLiteral("item %1.%2").arg(at.section).arg(at.item());
            }
        const QString kind = kindOf(widget);
        const auto key = [](const QWidget* w) { return std::pair(w->y(), w->x()); };
        int place = 0;
        for (const QWidget* sibling :
             widget->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (sibling != widget && !sibling->isHidden() && kindOf(sibling) == kind &&
                key(sibling) < key(widget))
                ++place;
        return place ? QStringLiteral("%1[%2]").arg(kind).arg(place) : kind;
    }

    QHash<const QWidget*, QString> m_paths;
};

// The text and state a widget shows, or nothing for a widget that shows neither.
std::optional<QString> shownValue(const QWidget* widget) {
    const QString off = widget->isEnabled() ? QString() : QStringLiteral(" (disabled)");
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty()) return std::nullopt;
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        QString value = u'"' + button->text() + u'"' + off;
        if (button->isCheckable())
            value += button->isChecked() ? QStringLiteral(" (on)") : QStringLiteral(" (off)");
        return value;
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) return u'"' + field->text() + u'"' + off;
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return text->toPlainText().left(80) + off;
    if (const auto* toggle = qobject_cast<const Switch*>(widget))
        return (toggle->isOn() ? QStringLiteral("on") : QStringLiteral("off")) + off;
    if (isControl(widget)) return QStringLiteral("(control)") + off;
    return std::nullopt;
}

// Whether a person sees the widget: shown, on screen, not faded out.
bool isSeen(const QWidget* widget) {
    if (!widget->isVisible() || shownRect(widget).isEmpty()) return false;
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (Animation::currentAlpha(w) <= 0.01) return false;
    return true;
}

// What the window shows: each seen widget's text and state by its path, and for each the place it
// comes and goes in: the scroll view it lies in (a list, a turning banner), or else its parent (a
// notice line that slides one text in as the other goes).
struct Look {
    QMap<QString, QString> shown;
    QHash<QString, QString> place;
};

// What the window shows of its pages (the overlays aside: the busy indicator, short messages and
// the alarm banner come and go with time, over any page).
Look lookAt(Window* window) {
    Look look;
    Paths paths;
    const QList<QWidget*> overlays = window->overlays();
    const auto onOverlay = [&overlays](const QWidget* widget) {
        return std::any_of(overlays.begin(), overlays.end(), [widget](const QWidget* overlay) {
            return overlay && (overlay == widget || overlay->isAncestorOf(widget));
        });
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isHidden() || onOverlay(widget)) continue;
        const std::optional<QString> value = shownValue(widget);
        if (!value || !isSeen(widget)) continue;
        QString path = paths.of(widget);
        while (look.shown.contains(path))
            path += u'+'; // two of a kind in one place: both count
        look.shown.insert(path, *value);
        const QWidget* place = widget->parentWidget();
        for (const QWidget* up = place; up && !up->isWindow(); up = up->parentWidget())
            if (qobject_cast<const ScrollView*>(up)) {
                place = up;
                break;
            }
        look.place.insert(path, paths.of(place));
    }
    return look;
}

// The text with every run of digits as "#": a count-down's texts are all one.
QString withoutDigits(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    return QString(text).replace(digits, QStringLiteral("#"));
}

// The end of a path, enough to tell a person which widget it is.
QString shortPath(const QString& path) {
    const QStringList steps = path.split(u'/', Qt::SkipEmptyParts);
    return steps.mid(qMax(0, int(steps.size()) - 3)).join(u'/');
}

// Runs the loop for `seconds` of the app's time: the app's timers due by then have fired.
void passAppTime(double seconds) {
    QObject context;
    bool passed = false;
    Timer::after(seconds, &context, [&passed] { passed = true; });
    AppActivity::runUntil([&passed] { return passed; }, 60000);
}

// What a scene shows, watched for a while: what moves by itself is known.
struct Watched {
    Look last;
    QSet<QString> ticking;        // paths whose text counts (a count-down: only its digits change)
    QSet<QString> turning;        // paths whose text turns (a notice line: one text after another)
    QSet<QString> movingPrefixes; // places where widgets come and go (a turning banner)

    bool isMoving(const QString& path) const {
        return std::any_of(movingPrefixes.begin(), movingPrefixes.end(),
                           [&path](const QString& prefix) { return path.startsWith(prefix); });
    }
};

Watched watch(Window* window) {
    // Looked at every half second of the app's time: a text that turns and is back at its first
    // text by the end (two notices taking turns) is seen turning too.
    constexpr int kLooks = int(kWatchSeconds * 2);
    Look earlier = lookAt(window);
    Watched watched;
    for (int i = 0; i < kLooks; ++i) {
        passAppTime(kWatchSeconds / kLooks);
        Look later = lookAt(window);
        QSet<QString> places(earlier.shown.keyBegin(), earlier.shown.keyEnd());
        places.unite(QSet<QString>(later.shown.keyBegin(), later.shown.keyEnd()));
        for (const QString& path : std::as_const(places)) {
            const bool before = earlier.shown.contains(path);
            const bool after = later.shown.contains(path);
            if (before && after) {
                const QString was = earlier.shown.value(path);
                const QString is = later.shown.value(path);
                if (was == is) continue;
                if (withoutDigits(was) != withoutDigits(is))
                    watched.turning.insert(path);
                else if (!watched.turning.contains(path))
                    watched.ticking.insert(path);
            } else {
                const QString place = (before ? earlier : later).place.value(path);
                watched.movingPrefixes.insert(place.isEmpty() ? path : place + u'/');
            }
        }
        earlier = std::move(later);
    }
    watched.ticking.subtract(watched.turning);
    watched.last = std::move(earlier);
    return watched;
}

// What changed between what a scene showed (`before`, watched) and what it shows now, though
// nothing in the world did: a widget gone or come, a text or state changed, a count-down or a
// turning text that no longer moves. A text that moved only in its digits is watched again: a
// count-down moves on.
QStringList changesFrom(const Watched& before, Window* window) {
    const Look now = lookAt(window);
    QStringList changes;
    QSet<QString> places(before.last.shown.keyBegin(), before.last.shown.keyEnd());
    places.unite(QSet<QString>(now.shown.keyBegin(), now.shown.keyEnd()));
    QHash<QString, QString> toMove; // path → what the finding says if it does not move
    for (const QString& path : std::as_const(places)) {
        if (before.isMoving(path)) continue;
        const bool was = before.last.shown.contains(path);
        const bool is = now.shown.contains(path);
        const QString old = before.last.shown.value(path);
        const QString value = now.shown.value(path);
        if (!is) {
            changes << QStringLiteral("%1 %2 is gone").arg(shortPath(path), old);
        } else if (!was) {
            changes << QStringLiteral("%1 %2 came").arg(shortPath(path), value);
        } else if (before.turning.contains(path)) {
            toMove.insert(path, QStringLiteral("%1 stopped at %2").arg(shortPath(path), value));
        } else if (before.ticking.contains(path)) {
            if (withoutDigits(old) != withoutDigits(value))
                changes << QStringLiteral("%1 went from %2 to %3").arg(shortPath(path), old, value);
            else
                toMove.insert(path, QStringLiteral("%1 stopped at %2").arg(shortPath(path), value));
        } else if (old != value) {
            if (withoutDigits(old) == withoutDigits(value))
                toMove.insert(path, QStringLiteral("%1 went from %2 to %3").arg(shortPath(path), old, value));
            else
                changes << QStringLiteral("%1 went from %2 to %3").arg(shortPath(path), old, value);
        }
    }
    if (!toMove.isEmpty()) {
        passAppTime(kWatchSeconds);
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const Look later = lookAt(window);
            for (auto it = toMove.begin(); it != toMove.end();)
                it = later.shown.value(it.key()) != now.shown.value(it.key()) ? toMove.erase(it)
                                                                              : std::next(it);
            if (toMove.isEmpty() || waited.elapsed() > kMoveAgainMs) break;
            passAppTime(1);
        }
        changes += toMove.values();
    }
    changes.sort();
    return changes;
}

// ---- The roads back ----

enum class Road { BackButton, Drag, Dismiss, TabSwitch };

QString roadName(Road road) {
    switch (road) {
    case Road::BackButton:
        return QStringLiteral("a page pushed over it, then its back button");
    case Road::Drag:
        return QStringLiteral("a page pushed over it, then dragged back");
    case Road::Dismiss:
        return QStringLiteral("a page presented over it, then dismissed");
    case Road::TabSwitch:
        return QStringLiteral("another tab, then its own again");
    }
    return {};
}

class ReturnCheck final {
public:
    ReturnCheck(const QString& name, Sandbox& sandbox, AppDelegate* delegate)
        : m_name(name)
        , m_delegate(delegate)
        , m_opening(delegate, m_activity)
        , m_world(sandbox) {}

    // Opens the scene, and comes back to it by each road in turn; the findings, one line each.
    QStringList run() {
        if (!open()) return m_findings;
        Watched before = watch(window());
        for (Road road : {Road::BackButton, Road::Drag, Road::Dismiss, Road::TabSwitch}) {
            m_world.mark();
            const QString problem = goAndComeBack(road);
            const QString what = roadName(road) + QStringLiteral(": ");
            if (problem == kNotThisRoad) continue;
            QStringList changes;
            if (!problem.isEmpty()) {
                changes << problem;
            } else if (const QStringList sent = m_world.changesSinceMark(); !sent.isEmpty()) {
                changes << QStringLiteral("sent %1 on the way").arg(sent.join(QStringLiteral(", ")));
            } else {
                changes = changesFrom(before, window());
            }
            for (const QString& change : std::as_const(changes))
                m_findings << what + change;
            if (changes.isEmpty()) {
                before.last = lookAt(window());
                continue;
            }
            // The next road starts from the scene as it opens.
            const QString reopened = m_opening.reopen(m_name, m_tabIndex);
            if (!reopened.isEmpty())
                return m_findings << QStringLiteral("opening the scene again: ") + reopened;
            if (!setUp()) return m_findings;
            before = watch(window());
        }
        return m_findings;
    }
    QStringList notes() const { return m_notes; }

private:
    static inline const QString kNotThisRoad = QStringLiteral("(not this road)");

    Window* window() const { return m_delegate->window(); }

    bool open() {
        const QString problem = m_opening.open(m_name);
        if (!problem.isEmpty()) {
            m_findings << QStringLiteral("opening the scene: ") + problem;
            return false;
        }
        m_page = pageOnTop(window()->rootViewController());
        LSTabBarViewController* tabs = m_delegate->tabbarVC();
        m_tabIndex = tabs ? tabs->selectedIndex() : -1;
        return setUp();
    }

    // The set-up taps of the scene, if any.
    bool setUp() {
        m_page = pageOnTop(window()->rootViewController());
        const SetUp* setUp = entryOf(kSetUps, m_name);
        for (const SetUpStep& step : setUp ? setUp->steps : QList<SetUpStep>()) {
            const QString target = QString::fromUtf8(step.target);
            m_activity.startRecording();
            if (step.kind == SetUpStep::Type) {
                auto* field = m_page ? m_page->view()->findChild<QLineEdit*>(target) : nullptr;
                if (!field || !field->isVisible()) {
                    m_findings << QStringLiteral("setting up: no field %1").arg(target);
                    return false;
                }
                field->setFocus();
                QTest::keyClicks(field, QString::fromUtf8(step.text));
            } else {
                const QList<Control> controls = controlsOn(window(), nullptr);
                const auto control =
                    std::find_if(controls.begin(), controls.end(),
                                 [&target](const Control& c) { return c.label.endsWith(target); });
                if (control == controls.end()) {
                    m_findings << QStringLiteral("setting up: nothing to tap for %1").arg(target);
                    return false;
                }
                QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, control->at);
            }
            if (const QString busy = settle(); !busy.isEmpty()) {
                m_findings << QStringLiteral("setting up: %1 did not end").arg(busy);
                return false;
            }
        }
        return true;
    }

    QString settle() {
        m_activity.startRecording();
        const QString busy = m_opening.settle(true);
        m_activity.stopRecording();
        return busy;
    }

    // Leaves the scene by the road and comes back; empty when the scene is on top again, settled.
    QString goAndComeBack(Road road) {
        if (!m_page) return QStringLiteral("the scene's page went");
        NavigationController* nav = m_page->navigationController();
        LSTabBarViewController* tabs = m_delegate->tabbarVC();
        const bool inTabs =
            tabs && nav && nav->tabBarController() == tabs && !tabs->presentedViewController();
        switch (road) {
        case Road::BackButton:
        case Road::Drag: {
            if (!nav) {
                m_notes << roadName(road) + QStringLiteral(": the scene's page is on no navigation stack");
                return kNotThisRoad;
            }
            QPointer<CoverPage> cover = new CoverPage;
            m_activity.startRecording();
            nav->pushViewController(cover, true);
            if (const QString busy = settle(); !busy.isEmpty()) return busy + QStringLiteral(" did not end");
            if (!cover || nav->topViewController() != cover)
                return QStringLiteral("the page pushed over it did not come");
            if (road == Road::BackButton) {
                QWidget* back = cover->navigationItem()->leftBarButtonItem()->customView();
                const QRect at = back ? shownRect(back) : QRect();
                if (!back || !back->isVisible() || at.isEmpty() || !reaches(window(), at.center(), back)) {
                    // Leave it anyway, to see the rest.
                    cover->navigateBack();
                    m_findings << roadName(road) +
                                      QStringLiteral(": the page pushed over it shows no back button to tap");
                } else {
                    m_activity.startRecording();
                    QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at.center());
                }
            } else {
                m_activity.startRecording();
                TestSupport::dragBack(nav);
            }
            break;
        }
        case Road::Dismiss: {
            QPointer<ViewController> cover = new ViewController;
            m_activity.startRecording();
            m_page->presentViewController(cover, true);
            if (const QString busy = settle(); !busy.isEmpty()) return busy + QStringLiteral(" did not end");
            if (!cover || !cover->presentingViewController())
                return QStringLiteral("the page presented over it did not come");
            m_activity.startRecording();
            cover->dismissViewControllerAnimated(true);
            break;
        }
        case Road::TabSwitch: {
            if (!inTabs) {
                m_notes << roadName(road) + QStringLiteral(": the scene is not on a tab");
                return kNotThisRoad;
            }
            const int own = tabs->selectedIndex();
            m_activity.startRecording();
            NotificationCenter::defaultCenter()->post(NotificationNames::TabbarSeletedButton,
                                                      own == 0 ? 1 : 0);
            if (const QString busy = settle(); !busy.isEmpty()) return busy + QStringLiteral(" did not end");
            m_activity.startRecording();
            NotificationCenter::defaultCenter()->post(NotificationNames::TabbarSeletedButton, own);
            break;
        }
        }
        if (const QString busy = settle(); !busy.isEmpty()) return busy + QStringLiteral(" did not end");
        ViewController* shown = pageOnTop(window()->rootViewController());
        if (shown != m_page)
            return QStringLiteral("it did not come back: %1 shows")
                .arg(QString::fromLatin1(shown ? shown->metaObject()->className() : "nothing"));
        return {};
    }

    QString m_name;
    AppDelegate* m_delegate;
    AppActivity::Activity m_activity;
    SceneOpening m_opening;
    WorldRecord m_world;
    QPointer<ViewController> m_page;
    int m_tabIndex = -1;
    QStringList m_findings;
    QStringList m_notes;
};

} // namespace SceneReturn

// Every scene against the demo world (a page made directly, through its opener), logged in as demo
// with 101室 and its gateway: the
// scene opened, left and come back to by each road a person takes (a page pushed over it and its
// back button, the same page dragged away, a page presented over it and dismissed, another tab and
// back), nothing in the world changed meanwhile. What it shows is what it showed: every widget in
// its place with its text and state, a count-down still moving. The check, shared by the test
// classes below, which split the registered scenes between them so that each stays short.
class SceneReturnCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(SceneReturn::kRate);
    }

    void returnShowsTheSame() {
        QFETCH(QString, scene);
        const QString& name = scene;
        Sandbox sandbox;
        QString error;
        AppDelegate* delegate = DemoScenes::launchAsDemo(sandbox, &error);
        QVERIFY2(delegate, qPrintable(error));

        SceneReturn::ReturnCheck check(name, sandbox, delegate);
        const QStringList findings = check.run();
        for (const QString& note : check.notes())
            qInfo("%s: %s", qPrintable(name), qPrintable(note));
        // One line each as well: QtTest cuts a long failure message short.
        for (const QString& finding : findings)
            qWarning("%s: %s", qPrintable(name), qPrintable(finding));
        QVERIFY2(findings.isEmpty(),
                 qPrintable(QStringLiteral("\n  ") + findings.join(QStringLiteral("\n  "))));
    }
};

// The scenes in six shares.
class SceneReturnFirstTest : public SceneReturnCheck {
    Q_OBJECT
private Q_SLOTS:
    void returnShowsTheSame_data() { DemoScenes::addSceneRows(0, 6); }
};
class SceneReturnSecondTest : public SceneReturnCheck {
    Q_OBJECT
private Q_SLOTS:
    void returnShowsTheSame_data() { DemoScenes::addSceneRows(1, 6); }
};
class SceneReturnThirdTest : public SceneReturnCheck {
    Q_OBJECT
private Q_SLOTS:
    void returnShowsTheSame_data() { DemoScenes::addSceneRows(2, 6); }
};
class SceneReturnFourthTest : public SceneReturnCheck {
    Q_OBJECT
private Q_SLOTS:
    void returnShowsTheSame_data() { DemoScenes::addSceneRows(3, 6); }
};
class SceneReturnFifthTest : public SceneReturnCheck {
    Q_OBJECT
private Q_SLOTS:
    void returnShowsTheSame_data() { DemoScenes::addSceneRows(4, 6); }
};
class SceneReturnSixthTest : public SceneReturnCheck {
    Q_OBJECT
private Q_SLOTS:
    void returnShowsTheSame_data() { DemoScenes::addSceneRows(5, 6); }
};

NW_TEST(SceneReturnFirstTest)
NW_TEST(SceneReturnSecondTest)
NW_TEST(SceneReturnThirdTest)
NW_TEST(SceneReturnFourthTest)
NW_TEST(SceneReturnFifthTest)
NW_TEST(SceneReturnSixthTest)
#include "SceneReturnTest.moc"
