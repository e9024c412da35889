#pragma once

#include "platform/ui/controls/Switch.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <memory>

// The camera's security settings ("PVNewCamaraSecurityVC", "安全防护"): a switch (off at every
// opening) that shows the settings area, 123 points high, or collapses it; its rows open the
// sensitivity page, the alarm-sound page and the alarm period. The seven day flags of the alarm
// period (Sunday first, all "0" at opening) live as long as this page and are handed on as the
// same list, so days chosen stay chosen while the page is open. Nothing is stored or sent.
//
// Object names: "switchBtnOutlet", "contentViewOutlet", "lingminduBtnOutlet", "noSoundBtnOutlet",
// "alarmTimeBtnOutlet" (and their "...LblOutlet" labels).
class PVNewCamaraSecurityVC final : public PVBaseViewController {
    Q_OBJECT
public:
    using Flags = std::shared_ptr<QStringList>;
    static constexpr int kContentHeight = 123;

    explicit PVNewCamaraSecurityVC(QObject* parent = nullptr);

    Switch* switchBtnOutlet() const { return m_switchBtnOutlet; }
    QWidget* contentViewOutlet() const { return m_contentViewOutlet; }
    int contentViewHeight() const { return m_contentViewHeight; }
    Flags timePriodArr() const { return m_timePriodArr; }
    QPushButton* lingminduBtnOutlet() const { return m_lingminduBtnOutlet; }
    QPushButton* noSoundBtnOutlet() const { return m_noSoundBtnOutlet; }
    QPushButton* alarmTimeBtnOutlet() const { return m_alarmTimeBtnOutlet; }

    void switchBtnListern(Switch* sender);
    void lingminduBtnListern(QPushButton* sender);
    void noSoundBtnListern(QPushButton* sender);
    void alarmTimeBtnListern(QPushButton* sender);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showContent(bool shown);
    void openChoices(const QString& pageContent);

    Flags m_timePriodArr;
    int m_contentViewHeight = 0;
    QPointer<Switch> m_switchBtnOutlet;
    QPointer<QWidget> m_contentViewOutlet;
    QPointer<QPushButton> m_lingminduBtnOutlet;
    QPointer<QPushButton> m_noSoundBtnOutlet;
    QPointer<QPushButton> m_alarmTimeBtnOutlet;
    QPointer<QLabel> m_lingminduLblOutlet;
    QPointer<QLabel> m_noSoundLblOutlet;
    QPointer<QLabel> m_alarmTimeLblOutlet;
};
