#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;

// The order list's filter bar, white, 37 points high along the top of the page: "全部", "进行中",
// "已完成" (tags 5, 6, 7: 5 plus the filter index; object names "filterButton5".."filterButton7").
// The chosen button's title is orange, the others dark grey, and a short underline ("smbleLable")
// sits under it. A tap is reported; the list chooses.
class OrderFilterBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 37;
    static constexpr int kFirstTag = 5;
    static constexpr double kUnderlineDuration = 0.3;

    explicit OrderFilterBar(QWidget* parent);

    QPushButton* button(int index) const { return m_buttons.value(index); }
    // The button chosen last (none at first).
    QPushButton* chosen() const { return m_chosen; }
    QWidget* underline() const { return m_underline; }

    // Marks `button` chosen: the titles change and the underline moves under it in 0.3 s. False
    // (nothing changes) for none or the one chosen already.
    bool choose(QPushButton* button);
    // Puts the underline under the chosen button (under 进行中 while none is).
    void placeUnderline();

Q_SIGNALS:
    void tapped(QPushButton* button);

private:
    QList<QPushButton*> m_buttons;
    QPointer<QPushButton> m_chosen;
    QPointer<QWidget> m_underline;
};
