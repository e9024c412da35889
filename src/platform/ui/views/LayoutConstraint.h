#pragma once

#include <QObject>

// A size that a layout keeps for a view (a height or width constraint of a laid-out page): the
// owner of the layout sets its constant, and whoever placed the view follows constantChanged.
// Qt Widgets lay out by frames, so the constraint only carries the number and tells of changes.
class LayoutConstraint final : public QObject {
    Q_OBJECT
public:
    explicit LayoutConstraint(double constant = 0, QObject* parent = nullptr)
        : QObject(parent)
        , m_constant(constant) {}

    double constant() const { return m_constant; }
    // Tells constantChanged each time, even with the same value (a layout pass follows every set).
    void setConstant(double constant) {
        m_constant = constant;
        Q_EMIT constantChanged(constant);
    }

Q_SIGNALS:
    void constantChanged(double constant);

private:
    double m_constant = 0;
};
