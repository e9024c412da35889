#include "PropertyForm.h"

#include "PropertyLook.h"
#include "account/AccountScenes.h"
#include "account/PVChooseVillageViewController.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "ui/Bootstrap.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
// Runs the form's end of editing on a press on a watched area.
class TapEndsEditing final : public QObject {
public:
    TapEndsEditing(QObject* owner, std::function<void()> endEditing)
        : QObject(owner)
        , m_endEditing(std::move(endEditing)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) m_endEditing();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_endEditing;
};
} // namespace

namespace PropertyForm {

ChooserRow chooserRow(QWidget* content, const QString& caption, const char* valueName) {
    const int width = Screen::width();
    QWidget* row = PropertyLook::whiteBand(content, 10, 50);
    QLabel* title = PropertyLook::label(row, 14, PropertyLook::textColor());
    title->setText(caption);
    title->setGeometry(kMargin, 0, 80, 50);
    QLabel* value = PropertyLook::label(row, 14, PropertyLook::textColor());
    value->setObjectName(QString::fromLatin1(valueName));
    value->setGeometry(96, 0, width - 96 - 30, 50);
    QLabel* chevron = PropertyLook::label(row, 16, PropertyLook::greyColor(), Qt::AlignCenter);
    chevron->setText(QStringLiteral("›"));
    chevron->setGeometry(width - 28, 0, 20, 50);
    auto* button = new QPushButton(row);
    button->setObjectName(QStringLiteral("chooseVillageBtn"));
    button->setGeometry(row->rect());
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return {value, button};
}

void pickHouse(ViewController* page, const QString& mode, const QVariantList& villages,
               std::function<void(const QVariantMap&)> chosen) {
    auto* picker =
        qobject_cast<PVChooseVillageViewController*>(Storyboard::instantiate(AccountScenes::kChooseVillage));
    if (!picker) return;
    picker->setToVcName(mode);
    picker->setVillages(villages);
    const QPointer<ViewController> self(page);
    picker->setBlock([self, chosen = std::move(chosen)](const QVariantMap& entry) {
        if (self) chosen(entry);
    });
    page->navigationController()->pushViewController(picker, true);
}

QPushButton* submitButton(QWidget* parent, int top) {
    auto* button = new QPushButton(QStringLiteral("提交"), parent);
    button->setObjectName(QStringLiteral("submitBtn"));
    button->setGeometry(20, top, Screen::width() - 40, 36);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(16));
    PropertyLook::setTextColor(button, Qt::white);
    Bootstrap::setBackgroundColor(button, PropertyLook::amberColor(), Bootstrap::StateNormal);
    Bootstrap::setBackgroundColor(button, QColor::fromRgbF(0.8f, 0.8f, 0.8f), Bootstrap::StateDisabled);
    Bootstrap::addDefaultStyleWithHighlighted(button, true, 18);
    return button;
}

void endEditingOnTap(QObject* owner, std::initializer_list<QWidget*> areas,
                     std::function<void()> endEditing) {
    auto* filter = new TapEndsEditing(owner, std::move(endEditing));
    for (QWidget* area : areas)
        area->installEventFilter(filter);
}

} // namespace PropertyForm
