#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QPushButton;

// A small view for choosing one value of a named group: one button per item ("valuename" its
// text), laid out in rows that wrap at the view's width; a tap marks the button chosen and reports
// {group name: the value}. The group's name is the "name" of the view's run-time dictionary
// (c_testRunTime), set by whoever uses the view. Nothing in the app shows it.
class DWTagList final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 30;
    static constexpr int kLineStep = 35;

    using ReturnChoose = std::function<void(const QVariantMap& choice)>;

    explicit DWTagList(QWidget* parent = nullptr);

    void setTags(const QVariantList& items);
    QVariantList textArray() const { return m_textArray; }
    void setLabelBackgroundColor(const QColor& color);
    void returnDic(ReturnChoose callback) { m_returnChooseB = std::move(callback); }
    QSize fittedSize() const { return m_sizeFit; }
    // Group name -> that group's buttons.
    QList<QPushButton*> groupButtons(const QString& group) const;
    void chooseAction(QPushButton* button);
    void display();

private:
    QString groupName() const;

    QVariantList m_textArray;
    QColor m_lblBackgroundColor;
    QHash<QString, QList<QPointer<QPushButton>>> m_allChoseDic;
    QSize m_sizeFit;
    ReturnChoose m_returnChooseB;
};
