#pragma once

#include "User.h"
#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>
#include <memory>

class QLabel;

// A row of the estate picker: myTextLabel shows the name of its user whenever the row lays itself
// out.
class UserInfoCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("UserInfoCell");

    explicit UserInfoCell(QWidget* parent = nullptr);
    ~UserInfoCell() override;

    std::shared_ptr<User> user() const { return m_user; }
    void setUser(std::shared_ptr<User> user);
    QLabel* myTextLabel() const { return m_myTextLabel; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<User> m_user;
    QPointer<QLabel> m_myTextLabel;
    QPointer<QWidget> m_line;
};
