#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <initializer_list>

class QLabel;
class QObject;
class QPushButton;
class QWidget;
class ViewController;

// What the complaint and repair forms share: the row that shows and picks the village or house,
// the submit button and the tap that ends editing.
namespace PropertyForm {

// The space between a row's edge and its caption.
inline constexpr int kMargin = 12;

// The white row at the top of the form: the caption, the chosen entry (named `valueName`), a
// chevron, and over all of it the flat button that opens the picker ("chooseVillageBtn").
struct ChooserRow {
    QLabel* value;
    QPushButton* button;
};
ChooserRow chooserRow(QWidget* content, const QString& caption, const char* valueName);

// Pushes the house picker ("PVChooseVillageViewController" of "MainStoryboard") in `mode` over
// `page`, offering `villages` (none: the picker loads the bound houses itself); the chosen entry
// reaches `chosen` while `page` lives.
void pickHouse(ViewController* page, const QString& mode, const QVariantList& villages,
               std::function<void(const QVariantMap&)> chosen);

// The submit button "提交" ("submitBtn") across `parent` at `top`: white text on amber, grey
// while disabled (while a submission is under way).
QPushButton* submitButton(QWidget* parent, int top);

// A press on any of `areas` runs `endEditing` (owned by `owner`); the press still reaches them.
void endEditingOnTap(QObject* owner, std::initializer_list<QWidget*> areas, std::function<void()> endEditing);

} // namespace PropertyForm
