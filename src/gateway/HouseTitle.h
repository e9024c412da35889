#pragma once

#include <QString>

class ViewController;

// The current house as the smart-home title views show it, and their tap, which opens the house
// chooser ("PVChooseRoomVC" of "NewSmartHomeStoryboard", a page of a higher folder, made by its
// scene name and given its texts through HouseChooserInputs).
namespace HouseTitle {

inline const QString kChooseVillage = QStringLiteral("请选择小区");
inline const QString kBindVillageFirst = QStringLiteral("请先绑定小区");

struct Title {
    QString shown;       // the bound house's "des", or kChooseVillage
    QString chooserText; // its "des" followed by its "det" (what the chooser checks), or kChooseVillage
};

// From the user record's bind list: the first entry whose "hid" is "chooseRoomID", else the last;
// kChooseVillage for both without a user record or a bound house.
Title current();

// The title's tap: with kChooseVillage, the login page (no user record, presented) or the status
// message kBindVillageFirst (no bound house); otherwise the chooser, pushed with its two texts.
void openChooser(ViewController* page, const QString& chooserText, const QString& isFisrtPage);

} // namespace HouseTitle
