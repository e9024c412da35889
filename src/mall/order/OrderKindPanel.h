#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class NavigationController;
class NavigationItem;
class QLabel;
class QPushButton;
class QWidget;

// The order list's choice of kind: the title view ("titleLabel", the kind's title, with "titleBtn"
// over it) and the kind panel it opens ("typeView", on the navigation controller's view at y 63:
// one button a kind, "typeButton1000".."typeButton1002", the check mark "imageViewSeleted" at the
// shown kind's line, and a tap beside them closes it). A kind's button is reported; the list
// chooses.
class OrderKindPanel final : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstKindTag = 1000;

    // The title view, installed in `item`.
    OrderKindPanel(NavigationItem* item, QObject* parent);
    // The panel lives on the navigation controller's view: it goes with this.
    ~OrderKindPanel() override;

    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* titleBtn() const { return m_titleBtn; }
    QWidget* typeView() const { return m_typeView; }
    QWidget* imageViewSeleted() const { return m_imageViewSeleted; }

    // The title shows the kind's.
    void showKind(int kind);
    // Opens the panel over `navigation` (made there once) with the check mark at `kind`, or
    // closes it when it is open.
    void showOrHide(NavigationController* navigation, int kind);
    void close();
    // The check mark beside the kind's button.
    void placeCheckMark(int kind);

Q_SIGNALS:
    // The title button was tapped.
    void titleTapped();
    // A kind's button was tapped, with its tag.
    void kindTapped(QPushButton* button);

private:
    void build(NavigationController* navigation);

    QPointer<QWidget> m_customTitleView;
    QPointer<QLabel> m_titleLabel;
    QPointer<QPushButton> m_titleBtn;
    QPointer<QWidget> m_typeView;
    QList<QPushButton*> m_typeButtons;
    QPointer<QWidget> m_imageViewSeleted;
};
