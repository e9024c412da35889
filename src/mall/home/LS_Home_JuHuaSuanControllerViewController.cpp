#include "LS_Home_JuHuaSuanControllerViewController.h"

#include "shell/PlaceholderPage.h"

#include <QLabel>
#include <QVBoxLayout>

LS_Home_JuHuaSuanControllerViewController::LS_Home_JuHuaSuanControllerViewController(bool juHuaSuanState,
                                                                                     QObject* parent)
    : ViewController(parent)
    , m_juHuaSuanState(juHuaSuanState) {}

void LS_Home_JuHuaSuanControllerViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setAttribute(Qt::WA_StyledBackground);
    view()->setStyleSheet(QStringLiteral("background: white;"));
    QLabel* label = PlaceholderPage::addNotBuiltLabel(view());
    label->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    label->setFixedHeight(static_cast<int>(kNotBuiltHeight));
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addStretch();
}

void LS_Home_JuHuaSuanControllerViewController::refreshDataForLSView() {
    loadViewIfNeeded();
    if (m_calculateJuHuaHeight) m_calculateJuHuaHeight(kNotBuiltHeight);
}

void LS_Home_JuHuaSuanControllerViewController::stopTimerActiviView() {}
