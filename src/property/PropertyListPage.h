#pragma once

#include "account/AccountReply.h"
#include "net/UserAPI.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class BarButtonItem;
class QAbstractButton;
class TableView;
class ViewController;

// What the property list pages share: the table's header strip, empty footer and refresh controls,
// the "添加" bar button, the bound-house check and the way to the house binding.
namespace PropertyListPage {

// Whether the stored bind list holds a house.
bool hasBoundHouse();
// A 5-point strip (white 0.973) over the rows, an empty footer, pull to refresh and pull up.
void decorate(TableView* table, std::function<void()> refresh, std::function<void()> loadMore);
// The right bar button "添加" (50 by 24, system font 13, dark brown), named `objectName`; the page
// keeps the item to take it off the bar and put it back.
BarButtonItem* addItem(ViewController* page, const char* objectName,
                       std::function<void(QAbstractButton*)> action);
// A page of a list's rows arrived: page 1 replaces the rows and the list shows its top (the
// newest rows, a request just filed among them), a later page adds to them; the table reloads.
void takePage(TableView* table, QVariantList& rows, const QVariantList& received, int pageNo);
// Pushes the house binding ("BindingHouseVC" of "MainStoryboard") for the selected village.
void goToBind(ViewController* page);

// Asks the base server for the user's bound houses ("user/req/binds") for a form's house or
// village row. The busy indicator goes with every answer, a list included: it would cover the
// form. A login taken over (400) shows its alert and ends there; any other answer reaches `loaded`
// (while the page lives) with `ok` for code 200 and that answer's houses, else false and none.
void loadBindList(ViewController* page, const QString& userId,
                  std::function<void(bool ok, const QVariantList& houses)> loaded);
// The entry of `entries` ("vid" each) in the selected village, else the first; `entries` not empty.
QVariantMap inSelectedVillage(const QVariantList& entries);

// The completion of a request a property page sends with `button` (a form's submission, a vote),
// its answers told by the page's rules: code 200 shows `doneText` as a success for 1 s and runs
// `leave` 0.5 s later; every other answer enables the button again, a login taken over (400)
// too, so that after logging in again through the alert the resident sends the same entries.
UserAPI::Block sendCompletion(ViewController* page, QAbstractButton* button, const AccountReply::Rules& rules,
                              const QString& doneText, std::function<void()> leave);

} // namespace PropertyListPage
