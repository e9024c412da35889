#pragma once

#include "platform/ui/ViewController.h"

#include <QString>

class QLabel;
class QWidget;

// A plain page that stands in for a scene whose own page is not built yet: its title, and the
// scene identifier it was made for. Two stand-ins are the same page only when they stand for the
// same scene (the push router's "is it open already" test asks; see PVAppDelegate). A stand-in
// shows its navigation bar, so that one pushed from a page that hides it (the login page) has a
// way back. It says that the page is not there yet ("notBuiltLabel", SceneLink::kNotAvailable).
class PlaceholderPage final : public ViewController {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& identifier, const QString& title, QObject* parent = nullptr);

    QString identifier() const { return m_identifier; }

    // The centred "notBuiltLabel" that tells the resident the page is not there yet, on `view`;
    // pages whose class exists before their content use it too.
    static QLabel* addNotBuiltLabel(QWidget* view);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QString m_identifier;
};
