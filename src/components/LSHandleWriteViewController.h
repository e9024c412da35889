#pragma once

#include "shell/LSBaseViewController.h"

#include <QLineEdit>
#include <QPointer>

// A page that keeps its keyboard up: it shows the navigation bar when it loads and, from then on,
// whenever any text field ends editing (the app-wide notification, from every field), that field
// takes the keyboard again, when it is on screen to take it. Its view (the scene's) holds one text
// field, `tfxt`.
//
// Object names: "tfxt".
class LSHandleWriteViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    explicit LSHandleWriteViewController(QObject* parent = nullptr);
    ~LSHandleWriteViewController() override;

    QLineEdit* tfxt() const { return m_tfxt; }
    void setTfxt(QLineEdit* field) { m_tfxt = field; }

    // The field that ended editing becomes first responder again.
    void caasdsad(QLineEdit* field);
    void textFieldDidBeginEditing(QLineEdit* field);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<QLineEdit> m_tfxt;
};
