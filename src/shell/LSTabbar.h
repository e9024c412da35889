#pragma once

#include "LSTabbarButton.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;

// The app's bottom bar, laid over the root tab bar controller's view: one button per tab (tagged
// 9320 + the tab index, inside backView()) and, in the middle, the door button (buttonCard()),
// which asks for the door-key pop-up instead of selecting a tab. A tapped tab button goes to the
// callback the bar was made with; the tab bar controller decides what it does.
//
// Object names for tests: "LSTabbar", "backView", "labelLine", "buttonCard" and "tabButton<index>".
class LSTabbar : public QWidget {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSTabbar";
    static constexpr int kButtonTagBase = 9320;
    static constexpr int kHeight = 70;
    static constexpr int kTabCount = 4;

    using SelSender = std::function<void(QAbstractButton* button)>;

    // The nib's view, as its layout makes it (the bar for a 375-point screen with its pictures
    // and titles, the nib font rule applied).
    static LSTabbar* loadFromNib();
    // The nib's view with a clear background, the callback kept, the top line across the
    // window's width and the bar's colours set.
    static LSTabbar* initWithMainTabbar(SelSender block);

    // Title colours and fonts of the buttons.
    void initColors();

    // The tab buttons' action: hands the button to the callback.
    void seleteClick(QAbstractButton* button);
    // The door button's action: posts "pushDoorVC".
    void pushCart(QAbstractButton* button);

    QList<LSTabbarButton*> bottomButtons() const;
    QWidget* backView() const { return m_backView; }
    LSTabbarButton* buttonCard() const { return m_buttonCard; }
    QWidget* labelLine() const { return m_labelLine; }
    const SelSender& selSender() const { return m_selSender; }
    void setSelSender(SelSender block) { m_selSender = std::move(block); }

protected:
    explicit LSTabbar(QWidget* parent = nullptr);
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutButtons();

    QList<QPointer<LSTabbarButton>> m_bottomButtons;
    QPointer<QWidget> m_backView;
    QPointer<LSTabbarButton> m_buttonCard;
    QPointer<QWidget> m_labelLine;
    SelSender m_selSender;
};
