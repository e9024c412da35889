#pragma once

#include "platform/ui/navigation/ViewController.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>
#include <functional>

class QAbstractButton;

// A panel asking for a free-text reason, presented by a page over the whole window (a dimmed
// background, a framed panel with the reason box and two buttons). The cancel button (tag 5) only
// dismisses; the other hands {"reson": the text, or "" while the box holds its placeholder} to
// returnResonDic and dismisses. One panel per process: it keeps its callback and its text between
// presentations.
//
// Object names for tests: "baseView", "mTextView", "titleLable", "cancelBtn" (tag 5), "sureBtn".
class Mall_cancleOrderAlert final : public ViewController {
    Q_OBJECT
public:
    static inline const QString kPlaceholder = QStringLiteral("请在这里输入退款原因");
    static constexpr int kCancelTag = 5;

    using ReturnResonDic = std::function<void(const QVariantMap& reason)>;

    static Mall_cancleOrderAlert* shareAlertController();
    explicit Mall_cancleOrderAlert(QObject* parent = nullptr);
    ~Mall_cancleOrderAlert() override;

    ReturnResonDic returnResonDic() const { return m_returnResonDic; }
    void setReturnResonDic(ReturnResonDic callback) { m_returnResonDic = std::move(callback); }

    void canAction(QAbstractButton* sender);

    QPlainTextEdit* mTextView() const { return m_mTextView; }
    QLabel* titleLable() const { return m_titleLable; }
    QWidget* baseView() const { return m_baseView; }
    QPushButton* cancelBtn() const { return m_cancelBtn; }
    QPushButton* sureBtn() const { return m_sureBtn; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReturnResonDic m_returnResonDic;
    QPointer<QPlainTextEdit> m_mTextView;
    QPointer<QLabel> m_titleLable;
    QPointer<QWidget> m_baseView;
    QPointer<QPushButton> m_cancelBtn;
    QPointer<QPushButton> m_sureBtn;
    qsizetype m_lineBreaks = 0;
};
