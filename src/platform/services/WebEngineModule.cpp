#include "WebEngineModule.h"

#include "WebEngineContent.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPluginLoader>
#include <QSurfaceFormat>
#include <utility>

// Qt's context that every other one shares with (QtGui's, the one Qt::AA_ShareOpenGLContexts
// makes when the application starts).
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {
const QString kModuleName = QStringLiteral("nestwick-webengine");

struct ModuleState {
    QStringList paths;
    bool pathsSet = false;
    bool tried = false;
    WebEngineFactory* factory = nullptr;
    QString error;
};

ModuleState& state() {
    static ModuleState module;
    return module;
}

// The module's file in `folder`, by the platform's name for a loadable library.
QString moduleFile(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("lib") + kModuleName + QStringLiteral(".so"));
}

// The shared context the engine draws with, made when the engine loads rather than at every start:
// made by Qt::AA_ShareOpenGLContexts when the application starts, it loads the system's GL driver at
// once (under X without a GPU, Mesa's software renderer: some 60 MB before the first frame). Made before
// the engine's library is loaded, which checks for it then; where the window system has no GL
// (offscreen) it stays invalid and the engine draws without GL, as it would have done.
QOpenGLContext* s_shareContext = nullptr;

void dropShareContext() {
    if (qt_gl_global_share_context() == s_shareContext) qt_gl_set_global_share_context(nullptr);
    delete std::exchange(s_shareContext, nullptr);
}

// Without a GPU the context is left uncreated, as if GL had failed: creating it would load the GL
// driver for nothing.
void shareContexts(bool create) {
    if (qt_gl_global_share_context()) return;
    s_shareContext = new QOpenGLContext;
    s_shareContext->setFormat(QSurfaceFormat::defaultFormat());
    if (create) s_shareContext->create();
    qt_gl_set_global_share_context(s_shareContext);
    qAddPostRoutine(dropShareContext); // as the application would have dropped its own
}

// Whether the machine has a GPU the window system can draw with: a render node of the kernel's
// direct rendering and a window system other than offscreen.
bool hasGpu() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
}

// Whether GL is drawn in software or not at all, on a machine with a GPU (an X server that does not
// use it, as Xvfb: Mesa's llvmpipe).
bool softwareGl() {
    QOpenGLContext* context = qt_gl_global_share_context();
    if (!context || !context->isValid()) return true;
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (!context->makeCurrent(&surface)) return true;
    const auto* name = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    const QByteArray renderer = QByteArray(name).toLower();
    context->doneCurrent();
    return renderer.isEmpty() || renderer.contains("llvmpipe") || renderer.contains("softpipe") ||
           renderer.contains("software") || renderer.contains("swiftshader");
}

// Without a GPU the engine's own GPU process cannot make its command buffers and logs so at every
// page ("Failed to send GpuControl.CreateCommandBuffer"), then draws in software anyway: it is told
// to draw in software from the start (before the engine reads its flags, when it first starts).
// The view that shows its pages in the app's window is drawn by Qt Quick, which would draw through
// the software GL (Mesa's llvmpipe: some 50 MiB of compiler, driver and buffers in the app's process
// while a page shows): it is given Qt Quick's software renderer, which the engine supports. Flags
// and a renderer given in the environment are kept.
// Without a GPU at all the window system's GL is turned off as well before the engine loads (it
// looks for a GLX configuration as it starts, which loads the driver); nothing else of the app
// draws with GL.
void drawInSoftware(bool gpu) {
    constexpr char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    const QByteArray flags = qgetenv(kFlags);
    if (!flags.split(' ').contains("--disable-gpu"))
        qputenv(kFlags, QByteArray(flags + " --disable-gpu").trimmed());
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    if (!gpu && qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
}

WebEngineFactory* load(QString* error) {
    const bool gpu = hasGpu();
    shareContexts(gpu);
    if (!gpu || softwareGl()) drawInSoftware(gpu);
    QStringList tried;
    for (const QString& folder : WebEngineModule::searchPaths()) {
        const QString file = moduleFile(folder);
        if (!QFileInfo::exists(file)) {
            tried << file;
            continue;
        }
        // Never unloaded: the engine's objects and threads outlive any one page.
        QPluginLoader loader(file);
        QObject* root = loader.instance();
        auto* factory = qobject_cast<WebEngineFactory*>(root);
        if (factory) return factory;
        *error = root ? QStringLiteral("%1 is not the web engine module").arg(file) : loader.errorString();
        return nullptr;
    }
    *error = QStringLiteral("the web engine module is missing (looked for %1)")
                 .arg(tried.join(QStringLiteral(", ")));
    return nullptr;
}
} // namespace

namespace WebEngineModule {

WebEngineFactory* factory(QString* error) {
    ModuleState& module = state();
    if (!module.tried) {
        module.tried = true;
        module.factory = load(&module.error);
        if (!module.factory) Log::write(QStringLiteral("web view: ") + module.error);
    }
    if (error) *error = module.error;
    return module.factory;
}

QStringList searchPaths() {
    const ModuleState& module = state();
    if (module.pathsSet) return module.paths;
    QStringList paths{QCoreApplication::applicationDirPath()};
#ifdef NESTWICK_WEB_ENGINE_BUILD_DIR
    paths << QStringLiteral(NESTWICK_WEB_ENGINE_BUILD_DIR);
#endif
    return paths;
}

void setSearchPaths(const QStringList& paths) {
    ModuleState& module = state();
    module = ModuleState();
    module.paths = paths;
    module.pathsSet = true;
}

} // namespace WebEngineModule
