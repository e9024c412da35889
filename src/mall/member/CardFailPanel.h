#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The load-failure panel of the card merchants' pages: white, the tip centred with the picture
// "invoice_4" just left of it and, 10 points below, the 100 × 45 reload button "chongxinjiazai"
// (hidden for status 0). The list's tip is one line; the detail's may wrap, in 13-point text at
// most half the screen plus 50 points wide.
class CardFailPanel final : public QWidget {
    Q_OBJECT
public:
    enum class Tip { OneLine, Wrapped };

    explicit CardFailPanel(QWidget* parent = nullptr);

    // Shows the panel in the frame, in front of its siblings.
    void showIn(const QRect& frame, int status, const QString& tips, Tip tip = Tip::OneLine);

    QLabel* tipLabel() const { return m_tipLabel; }
    QPushButton* reloadButton() const { return m_reloadButton; }

Q_SIGNALS:
    void reloadRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    QPointer<QLabel> m_icon;
    QPointer<QLabel> m_tipLabel;
    QPointer<QPushButton> m_reloadButton;
    Tip m_tip = Tip::OneLine;
};
