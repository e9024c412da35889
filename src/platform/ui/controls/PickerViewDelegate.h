#pragma once

#include <QString>

class PickerView;
class QWidget;

// What a PickerView shows in its rows and tells about a person's choice. A row shows the view the
// delegate gives (viewForRow), else its title (titleForRow) centred, else nothing.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;

    virtual QString titleForRow(PickerView* pickerView, int row, int component) {
        (void)pickerView;
        (void)row;
        (void)component;
        return {};
    }
    // The row's view: `reusingView` (the view this row showed before, or nullptr) filled in again,
    // or a new one; nullptr shows the title. The picker owns the view.
    virtual QWidget* viewForRow(PickerView* pickerView, int row, int component, QWidget* reusingView) {
        (void)pickerView;
        (void)row;
        (void)component;
        (void)reusingView;
        return nullptr;
    }
    // A person chose the row (a tap on it, or the wheel turned to it); not called for selectRow().
    virtual void didSelectRow(PickerView* pickerView, int row, int component) {
        (void)pickerView;
        (void)row;
        (void)component;
    }
};
