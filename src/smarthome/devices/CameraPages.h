#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QPushButton;
class ViewController;
struct SceneName;

// What the camera's screens share: opening the next screen, the add flow's leaving question, the
// rows of their lists and the labels of their pickers. The screens reach no camera: nothing here
// sends or stores anything.
namespace CameraPages {

inline const QString kLeaveQuestion = QStringLiteral("添加设备尚未完成，确认放弃吗？");
inline const QString kRowCell = QStringLiteral("contentCell");
constexpr int kRowHeight = 41;
constexpr double kPanelSlide = 0.3;

// Makes the screen from the smart-home storyboard, lets `setUp` fill it in and pushes it,
// animated; nothing without a navigation stack.
void push(ViewController* from, const SceneName& scene,
          const std::function<void(ViewController*)>& setUp = {});

// Goes back to the lowest of `owners` (pages of the page's stack, bottom first), dropping what
// lies above it, or one page back when there are none.
void returnTo(ViewController* page, const QList<ViewController*>& owners);

// The add flow's back button: "添加设备尚未完成，确认放弃吗？" with "放弃" (back to the sensor
// editor below the flow, or without one to the page below the flow's first step) and "继续" (stay).
void askBeforeLeaving(ViewController* page);

// A label for a picker row: centred, grey 52, system font 14, clear background (`reusing` filled
// in again when it is one).
QLabel* pickerLabel(QWidget* reusing, const QString& text);

// A white row with a caption at the left, a value label at the right and a transparent button
// over it, named `name` + "BtnOutlet" and `name` + "LblOutlet".
QWidget* settingRow(QWidget* parent, const QString& caption, const QString& name, QPushButton** button,
                    QLabel** label);

// A row of the camera's lists ("contentCell"): clear, no selection look; the text (tag 1001) and
// the check mark (tag 1000, shown on the chosen row) of the single-choice lists.
class ChoiceCell final : public TableViewCell {
    Q_OBJECT
public:
    explicit ChoiceCell(QWidget* parent = nullptr);
    QLabel* textLabel() const { return m_text; }
    QLabel* checkMark() const { return m_check; }
    void setChoice(const QString& text, bool chosen);
    void layoutSubviews() override;

private:
    QPointer<QLabel> m_text;
    QPointer<QLabel> m_check;
};

} // namespace CameraPages
