#pragma once

#include <QString>

// What the house chooser is given by a page of a lower folder that opens it by its scene name:
// the current house as the chooser shows it checked ("des" followed by "det") and whether it was
// opened from the smart-home home page ("1") or not ("0"). The chooser implements it; the opener
// finds it on the page it made (dynamic_cast).
class HouseChooserInputs {
public:
    virtual ~HouseChooserInputs() = default;

    virtual void setIsChooseRoomStr(const QString& text) = 0;
    virtual void setIsFisrtPage(const QString& text) = 0;
};
