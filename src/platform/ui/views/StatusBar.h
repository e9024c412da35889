#pragma once

#include <QObject>

// The phone's status bar as pages set it: shown or hidden, dark text (Default) or light text
// (LightContent). The window draws no status bar; the state is kept for the pages that set and
// read it and for tests. At first it is shown, in the default style.
class StatusBar final : public QObject {
    Q_OBJECT
public:
    enum class Style { Default, LightContent };

    static StatusBar* shared();

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden, bool animated = false);
    Style style() const { return m_style; }
    void setStyle(Style style, bool animated = false);

Q_SIGNALS:
    void changed();

private:
    bool m_hidden = false;
    Style m_style = Style::Default;
};
