#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

class QAbstractButton;
struct Notification;

// The title bar of the main tab pages: the selected village's name (with a pin before it) between
// the user-centre button (tag 5) and the product button (tag 6); the name is a button of its own
// (tag 7). Every button reports itself to the delegate's action. The title follows the selected
// village on "kWifiOpenDoorNotification" and setNeedsDisplay; with no village selected it selects
// the first bound house's village and posts "ChangeCommunity".
//
// Object names: "titleLabel", "leftButton", "rightButton", "villageButton", "addressImageView".
class PVCustomTitleView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUserCenterTag = 5;
    static constexpr int kProductTag = 6;
    static constexpr int kVillageTag = 7;
    static inline const QString kChooseVillage = QStringLiteral("请选择小区");

    using Action = std::function<void(QAbstractButton* sender)>;

    // A new title view at (0, 0, width − 16, height); light look off.
    static PVCustomTitleView* initCustomTitleWithFrame(const QRect& frame);

    // The action runs while `delegate` lives.
    void initDelegate(QObject* delegate, Action action);
    void setTitleLableText(const QString& text);
    void isWifiOPenDoorSetTitle(const Notification* notification);
    // Runs the title refresh.
    void setNeedsDisplay();
    void changeTitleStyleWithBool(bool light);
    void touchWithSender(QAbstractButton* sender);

    bool nowStyle() const { return m_nowStyle; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* leftButton() const { return m_leftButton; }
    QPushButton* rightButton() const { return m_rightButton; }
    QPushButton* villageButton() const { return m_villageButton; }
    QLabel* addressImageView() const { return m_addressImageView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit PVCustomTitleView(QWidget* parent = nullptr);
    void applyLook(bool light);

    QPointer<QLabel> m_titleLabel;
    QPointer<QPushButton> m_leftButton;
    QPointer<QPushButton> m_rightButton;
    QPointer<QPushButton> m_villageButton;
    QPointer<QLabel> m_addressImageView;
    QPointer<QObject> m_delegate;
    Action m_action;
    bool m_nowStyle = false;
};
