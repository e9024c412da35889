#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;
class ViewController;

// A scene's name: the storyboard and the scene's identifier in it. The folder that owns a scene
// names it once, as a constant, and registers and opens it by that constant.
struct SceneName {
    QString storyboard;
    QString identifier;

    friend bool operator==(const SceneName&, const SceneName&) = default;
};

// The app's storyboards: a registry from (storyboard name, scene identifier) to a factory that
// makes the scene's page, with its embedded pages (a tab bar controller's tabs, a navigation
// controller's root), so that
//
//     Storyboard::storyboardWithName("MainStoryboard")->instantiateViewControllerWithIdentifier("LoginNavi")
//
// gives a new page each time. An unknown storyboard or identifier gives nullptr and a log line,
// never a crash. After the factory, every page it made is marked as decoded and gets
// awakeFromNib(), once: a factory may embed pages it made by identifier from other scenes (a tab
// bar's tab roots), which were woken there. Their loadView() widgets get the decoded-widget hook
// (see ViewController).
//
// Registration: the folder that owns the pages names each scene once, as a SceneName constant of
// its XxxScenes.h (listed in that header's all()), and registers its pages by those constants, in
// one function of its own that the app calls at start-up (and tests call before using the
// scenes), e.g.
//
//     // src/account/AccountScenes.h
//     inline const SceneName kRegister{kMainStoryboard, QStringLiteral("PVRegPhoneVC")};
//
//     // src/account/AccountScenes.cpp
//     void registerAccountScenes() {
//         // The login pages (kLoginNavi, one of src/ui's shared names): a factory.
//         Storyboard::registerScene(kLoginNavi, [] { return new MLNavigationController(new PVNewLoginVC); });
//         Storyboard::registerSceneClass<PVRegPhoneVC>(kRegister);
//     }
//
// A function call is what keeps the pages in the program: the folders are static libraries, and
// the linker leaves out an object file that nothing calls, together with any static registrar in
// it. Storyboard::Registrar (a static object in a page's .cpp) is therefore only for code that is
// linked as object files (tests, the program's own sources). Registering again replaces the
// factory. Registrations are kept for the whole process (tests' fresh state does not drop them).
class Storyboard final {
public:
    using Factory = std::function<ViewController*()>;

    static void registerScene(const QString& storyboard, const QString& identifier, Factory factory,
                              bool initial = false);
    template <class Page>
    static void registerSceneClass(const QString& storyboard, const QString& identifier,
                                   bool initial = false) {
        registerScene(
            storyboard, identifier, [] { return new Page(); }, initial);
    }
    static void registerScene(const SceneName& scene, Factory factory, bool initial = false) {
        registerScene(scene.storyboard, scene.identifier, std::move(factory), initial);
    }
    template <class Page> static void registerSceneClass(const SceneName& scene, bool initial = false) {
        registerSceneClass<Page>(scene.storyboard, scene.identifier, initial);
    }
    static bool hasScene(const QString& storyboard, const QString& identifier);
    static bool hasScene(const SceneName& scene) { return hasScene(scene.storyboard, scene.identifier); }

    // Every registered scene, by storyboard name and then identifier (for tools and tests that go
    // through all of them).
    static QList<SceneName> registeredScenes();

    // The storyboard of that name (one object per name, kept for the process).
    static Storyboard* storyboardWithName(const QString& name);
    // Shorthand for storyboardWithName(storyboard)->instantiateViewControllerWithIdentifier(identifier).
    static ViewController* instantiate(const QString& storyboard, const QString& identifier);
    static ViewController* instantiate(const SceneName& scene) {
        return instantiate(scene.storyboard, scene.identifier);
    }

    QString name() const { return m_name; }
    ViewController* instantiateViewControllerWithIdentifier(const QString& identifier) const;
    ViewController* instantiateInitialViewController() const;

    // Runs over every QLabel and QPushButton of a view that a scene or a nib makes (the app's font
    // rule). Set once at start-up; an empty function switches it off.
    static void setDecodedWidgetHook(std::function<void(QWidget*)> hook);
    // Applies the hook to `root` and every label and button inside it.
    static void applyDecodedWidgetHook(QWidget* root);

    struct Registrar {
        Registrar(const QString& storyboard, const QString& identifier, Factory factory,
                  bool initial = false) {
            registerScene(storyboard, identifier, std::move(factory), initial);
        }
    };

private:
    explicit Storyboard(const QString& name)
        : m_name(name) {}
    ViewController* make(const QString& identifier, const Factory& factory) const;

    QString m_name;
};
