#include "WebEngineModule.h"

#include "WebEngineContent.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

// The shared context the engine draws with, made now rather than at every start: made by
// Qt::AA_ShareOpenGLContexts when the application starts, it loads the system's GL driver at once
// (under X without a GPU, Mesa's software renderer: some 60 MB before the first frame). Made before
// the engine's library is loaded, which checks for it then; where the window system has no GL
// (offscreen) it stays invalid and the engine draws without GL, as it would have done.
QOpenGLContext* s_shareContext = nullptr;

void dropShareContext() {
    if (qt_gl_global_share_context() == s_shareContext) qt_gl_set_global_share_context(nullptr);
    delete std::exchange(s_shareContext, nullptr);
}

void shareContexts() {
    if (qt_gl_global_share_context()) return;
    s_shareContext = new QOpenGLContext;
    s_shareContext->setFormat(QSurfaceFormat::defaultFormat());
    s_shareContext->create();
    qt_gl_set_global_share_context(s_shareContext);
    qAddPostRoutine(dropShareContext); // as the application would have dropped its own
}

// Whether GL is drawn in software or not at all: offscreen (no GL) and X servers without a GPU
// (Xvfb: Mesa's llvmpipe).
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
// Flags given in the environment are kept.
void drawInSoftwareWithoutGpu() {
    if (!softwareGl()) return;
    constexpr char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    const QByteArray flags = qgetenv(kFlags);
    if (!flags.split(' ').contains("--disable-gpu"))
        qputenv(kFlags, QByteArray(flags + " --disable-gpu").trimmed());
}

WebEngineFactory* load(QString* error) {
    shareContexts();
    drawInSoftwareWithoutGpu();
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
