#pragma once

#include <QString>

// One entry of a picture-and-text sheet (the product pages' call menu): the name of a picture of
// the app's own and the row's text.
class Item final {
public:
    QString icon() const { return m_icon; }
    void setIcon(const QString& icon) { m_icon = icon; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

private:
    QString m_icon;
    QString m_title;
};
