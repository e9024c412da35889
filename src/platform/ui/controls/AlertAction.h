#pragma once

#include <QString>
#include <functional>

// One button of an alert or action sheet: its title, its style and what it does when tapped
// (after the alert has gone).
class AlertAction final {
public:
    enum class Style { Default, Cancel, Destructive };

    AlertAction() = default;
    AlertAction(const QString& title, Style style, std::function<void()> handler = {})
        : m_title(title)
        , m_style(style)
        , m_handler(std::move(handler)) {}
    static AlertAction actionWithTitle(const QString& title, Style style,
                                       std::function<void()> handler = {}) {
        return AlertAction(title, style, std::move(handler));
    }

    QString title() const { return m_title; }
    Style style() const { return m_style; }
    const std::function<void()>& handler() const { return m_handler; }

private:
    QString m_title;
    Style m_style = Style::Default;
    std::function<void()> m_handler;
};
