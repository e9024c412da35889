#include "LSJuHuaSuanController.h"

#include "shell/PlaceholderPage.h"

LSJuHuaSuanController::LSJuHuaSuanController(bool juHuaSuanState, QObject* parent)
    : LSBaseViewController(parent)
    , m_juHuaSuanState(juHuaSuanState) {}

void LSJuHuaSuanController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PlaceholderPage::addNotBuiltLabel(view());
}
