#pragma once

#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

// The platform's own tab bar at the bottom of a tab bar controller: one button per page, titled
// with the page's title, the selected one checked. The app hides it (setHidden(true)) and lays
// its own bar over the controller's view. Buttons are named "TabBarButton<index>".
class TabBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 49;

    explicit TabBar(QWidget* parent = nullptr);

    void setTitles(const QStringList& titles);
    QStringList titles() const;
    void setSelectedIndex(int index);
    QList<QPushButton*> buttons() const { return m_buttons; }

Q_SIGNALS:
    void buttonClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutButtons();

    QList<QPushButton*> m_buttons;
    int m_selected = -1;
};
