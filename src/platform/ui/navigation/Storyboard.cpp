/*
 * Maps a storyboard name and a scene identifier to a factory and turns the factory's result into a
 * finished page. Registration fills one process-wide table. A Storyboard object holds only its
 * name and looks the table up on each request, so scenes registered after the object was made are
 * found too. Every instantiate call ends in make(), which runs the factory, marks the pages,
 * applies the widget hook and wakes the new pages, in that order.
 */
#include "platform/ui/navigation/Storyboard.h"

#include "platform/foundation/Log.h"
#include "platform/ui/navigation/ViewController.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <tuple>

namespace {
// An empty `initial` means the storyboard has no initial scene.
struct Scenes {
    QHash<QString, Storyboard::Factory> factories; // identifier -> factory
    QString initial;
};

// A static inside a function is built on first use, so a static Registrar in another source file
// can register before main() whatever the initialisation order.
QHash<QString, Scenes>& storyboardScenes() {
    static QHash<QString, Scenes> scenes;
    return scenes;
}

std::function<void(QWidget*)>& hook() {
    static std::function<void(QWidget*)> function;
    return function;
}

// The pages of a scene that no storyboard has decoded yet, children first. A scene may embed
// another scene's page (a tab's root, made by identifier): that one was woken by its own scene.
void collectUndecoded(ViewController* page, QList<QPointer<ViewController>>& pages) {
    // Goes down through pages that are already decoded as well, so a new page beneath one of them
    // is still found.
    for (ViewController* child : page->childViewControllers())
        collectUndecoded(child, pages);
    if (!page->isDecodedFromStoryboard()) pages.append(page);
}
} // namespace

void Storyboard::registerScene(const QString& storyboard, const QString& identifier, Factory factory,
                               bool initial) {
    // The first scene of a storyboard creates its entry. When several scenes are registered as
    // initial the last one wins, and registering a scene again without the flag does not take the
    // mark away.
    Scenes& scenes = storyboardScenes()[storyboard];
    scenes.factories.insert(identifier, std::move(factory));
    if (initial) scenes.initial = identifier;
}

bool Storyboard::hasScene(const QString& storyboard, const QString& identifier) {
    auto it = storyboardScenes().constFind(storyboard);
    return it != storyboardScenes().constEnd() && it->factories.contains(identifier);
}

QList<SceneName> Storyboard::registeredScenes() {
    QList<SceneName> scenes;
    for (auto it = storyboardScenes().constBegin(); it != storyboardScenes().constEnd(); ++it)
        for (auto scene = it->factories.constBegin(); scene != it->factories.constEnd(); ++scene)
            scenes.append({it.key(), scene.key()});
    // QHash iterates in no fixed order, so sorting is what makes the list the same from run to
    // run.
    std::sort(scenes.begin(), scenes.end(), [](const SceneName& a, const SceneName& b) {
        return std::tie(a.storyboard, a.identifier) < std::tie(b.storyboard, b.identifier);
    });
    return scenes;
}

// Gives an object for any name, even one with no scenes; an unknown name shows up only when a page
// is asked for.
Storyboard* Storyboard::storyboardWithName(const QString& name) {
    static QHash<QString, std::shared_ptr<Storyboard>> storyboards;
    std::shared_ptr<Storyboard>& storyboard = storyboards[name];
    if (!storyboard) storyboard.reset(new Storyboard(name));
    return storyboard.get();
}

ViewController* Storyboard::instantiate(const QString& storyboard, const QString& identifier) {
    return storyboardWithName(storyboard)->instantiateViewControllerWithIdentifier(identifier);
}

// The caller gets the page just as the factory made it as far as ownership goes: no parent is set
// here.
ViewController* Storyboard::instantiateViewControllerWithIdentifier(const QString& identifier) const {
    auto it = storyboardScenes().constFind(m_name);
    if (it == storyboardScenes().constEnd()) {
        Log::write(
            QStringLiteral("Storyboard: no storyboard named \"%1\" (scene \"%2\")").arg(m_name, identifier));
        return nullptr;
    }
    auto scene = it->factories.constFind(identifier);
    if (scene == it->factories.constEnd()) {
        Log::write(
            QStringLiteral("Storyboard: no scene \"%1\" in storyboard \"%2\"").arg(identifier, m_name));
        return nullptr;
    }
    return make(identifier, *scene);
}

ViewController* Storyboard::instantiateInitialViewController() const {
    auto it = storyboardScenes().constFind(m_name);
    if (it == storyboardScenes().constEnd() || it->initial.isEmpty()) {
        Log::write(QStringLiteral("Storyboard: \"%1\" has no initial scene").arg(m_name));
        return nullptr;
    }
    return instantiateViewControllerWithIdentifier(it->initial);
}

// Handles an empty factory like one that returns null: a log line and nullptr.
ViewController* Storyboard::make(const QString& identifier, const Factory& factory) const {
    ViewController* page = factory ? factory() : nullptr;
    if (!page) {
        Log::write(QStringLiteral("Storyboard: scene \"%1\" of \"%2\" made no page").arg(identifier, m_name));
        return nullptr;
    }
    // Collected before markDecoded(), since the decoded mark is what tells new pages from old. For
    // a tab page whose two roots came from other scenes, the list holds the tab page alone. The
    // pointers are guarded because one page's awakeFromNib() may delete another.
    QList<QPointer<ViewController>> fresh;
    collectUndecoded(page, fresh);
    page->markDecoded();
    // A factory that already loaded a view: its widgets get the hook now.
    if (page->isViewLoaded()) applyDecodedWidgetHook(page->view());
    // Each page wakes once, however many scenes it went through.
    for (const QPointer<ViewController>& made : std::as_const(fresh))
        if (made) made->awakeFromNib();
    return page;
}

// Affects later calls of applyDecodedWidgetHook() only; widgets that have already been through it
// are not visited again.
void Storyboard::setDecodedWidgetHook(std::function<void(QWidget*)> function) {
    hook() = std::move(function);
}

void Storyboard::applyDecodedWidgetHook(QWidget* root) {
    if (!root || !hook()) return;
    // Works on a copy, so the function may replace the hook while it runs without destroying
    // itself.
    const std::function<void(QWidget*)> function = hook();
    // The list is complete before the first call, so widgets the hook adds are not visited. It
    // holds plain pointers, so the hook must not delete widgets under `root`.
    QList<QWidget*> widgets{root};
    widgets += root->findChildren<QWidget*>();
    // qobject_cast also accepts subclasses, so custom labels and buttons are included, and `root`
    // itself counts when it is one.
    for (QWidget* widget : widgets)
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QPushButton*>(widget)) function(widget);
}
