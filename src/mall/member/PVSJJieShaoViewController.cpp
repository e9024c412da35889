#include "PVSJJieShaoViewController.h"

#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "ui/C_lableHight.h"

PVSJJieShaoViewController::PVSJJieShaoViewController(QObject* parent)
    : PVBaseViewController(parent) {}

// The label is as high as its text at the screen width less 20 (at most 1000 points), 10 points
// in and 20 down on a white panel that starts 10 points below the top.
void PVSJJieShaoViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    const QString text = m_aduidStr.isEmpty() ? QStringLiteral("无") : m_aduidStr;
    const QFont font = Font::systemFontOfSize(12);
    const int width = Screen::width() - 20;
    const int height = qCeil(C_lableHight::textHightWithFont(font, text, QSizeF(width, kMaxTextHeight)));
    m_backView = new QWidget(view());
    m_backView->setObjectName(QStringLiteral("backView"));
    m_backView->setGeometry(0, 10, Screen::width(), height + 60);
    Layer::of(m_backView)->setBackgroundColor(Qt::white);
    m_lable = new QLabel(text, m_backView);
    m_lable->setObjectName(QStringLiteral("lable"));
    m_lable->setFont(font);
    m_lable->setWordWrap(true);
    m_lable->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lable->setGeometry(10, 20, width, height + 10);
    m_backView->show();
}
