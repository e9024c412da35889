#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Under the rated order's items: the merchant, five stars (tags 2000 to 2004, lowest first; all
// full at first, matching the starting score 5), the comment text with its placeholder, and the
// submit button in the common style.
//
// Object names for tests: "merchantNameLabel", "starBtn2000" … "starBtn2004", "contentTextView",
// "placeholderLabel", "submitBtn".
class Mall_SubmitCommentFooterView final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPlaceholder = QStringLiteral("您的评价是我们的动力！");
    static inline const QString kFullStar = QStringLiteral("CS_storeList_fullStar");
    static inline const QString kEmptyStar = QStringLiteral("CS_storeList_emptyStar");
    static constexpr int kFirstStarTag = 2000;
    static constexpr int kHeight = 290;

    // The footer in that frame, the text view's changes followed.
    static Mall_SubmitCommentFooterView* initFromNibWithFram(const QRect& frame, QWidget* parent = nullptr);
    explicit Mall_SubmitCommentFooterView(QWidget* parent = nullptr);

    QLabel* merchantNameLabel() const { return m_merchantNameLabel; }
    QList<QPushButton*> starBtns() const { return m_starBtns; }
    QPlainTextEdit* contentTextView() const { return m_contentTextView; }
    QLabel* placeholderLabel() const { return m_placeholderLabel; }
    QPushButton* submitBtn() const { return m_submitBtn; }

private:
    void textViewDidChange();
    void layoutViews();

    QLabel* m_merchantNameLabel;
    QLabel* m_scoreCaption;
    QList<QPushButton*> m_starBtns;
    QPlainTextEdit* m_contentTextView;
    QLabel* m_placeholderLabel;
    QPushButton* m_submitBtn;
};
