#pragma once

#include "LSADImage.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

class MallHomeHost;
class NLMainTableViewController;
class QWidget;

// The mall home's page templates, stacked in its container ("tempContentView"): each record of the
// templates load of the mall channel becomes its template view (LSTemplateViewE for "temp00",
// A for "temp01", D for "temp02", C for "temp03", B for "temp04"), placed below the ones before it
// with its gap above, the page's stack height (scrollContentSize) growing by view and gap. Records
// of other numbers are skipped. A refused or failed load empties the stack; a reply without data
// keeps the templates shown. Taps of the views go to the page's redirect rule. It goes with its
// page, and reaches it through what the page offers (MallHomeHost).
class MallTemplateStack final : public QObject {
    Q_OBJECT
public:
    // The gap above a template of the number, or nothing for a number that has no view.
    static std::optional<int> gapAbove(const QString& templateNum);

    explicit MallTemplateStack(MallHomeHost* host);
    // The page's container the views stack in (none until the page's view is made).
    void setContainer(QWidget* container) { m_container = container; }

    // The template views in the container, top to bottom.
    QList<QWidget*> views() const;
    // Asks for the templates of the mall channel and shows them.
    void load();
    // The stack anew from `records`.
    void show(const QList<LSADImage>& records);
    // One record's view below the stack.
    void add(const LSADImage& record);
    // An empty stack.
    void clear();

private:
    void takeOut();

    MallHomeHost* m_host;
    QPointer<NLMainTableViewController> m_page;
    QPointer<QWidget> m_container;
};
