#include "PVNewOpenDoorRedVC.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapView.h"

PVNewOpenDoorRedVC::PVNewOpenDoorRedVC(QObject* parent)
    : ViewController(parent) {}

PVNewOpenDoorRedVC::~PVNewOpenDoorRedVC() = default;

void PVNewOpenDoorRedVC::loadView() {
    QPointer<PVNewOpenDoorRedVC> self(this);
    auto* cover = new TapView([self] {
        if (self) self->dismiss();
    });
    cover->setObjectName(QStringLiteral("openRedCover"));
    cover->setGeometry(Screen::bounds());
    auto* panel = new QWidget(cover);
    panel->setObjectName(QStringLiteral("openRedPanel"));
    Animation::setBackgroundColor(panel, Qt::white);
    m_panel = panel;
    setView(cover);
}

void PVNewOpenDoorRedVC::showInViewController(ViewController* controller, const QRect& frame,
                                              const QColor& bgColor, const QVariantMap& openRedDic) {
    if (!controller) return;
    m_openRedDic = openRedDic;
    QWidget* cover = view();
    Animation::setBackgroundColor(cover, bgColor);
    cover->setParent(controller->view());
    cover->setGeometry(controller->view()->rect());
    cover->show();
    cover->raise();
    if (!m_panel) return;
    m_panel->setGeometry(frame);
    const QRect shown(frame.x(), Screen::height() - frame.height(), frame.width(), frame.height());
    Animation::animate(kSlideDuration, {Animation::frame(m_panel, shown)});
}

bool PVNewOpenDoorRedVC::isShowing() const {
    return isViewLoaded() && viewIfLoaded()->isVisible();
}

void PVNewOpenDoorRedVC::dismiss() {
    if (QWidget* cover = viewIfLoaded()) cover->hide();
}
