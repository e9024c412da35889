#pragma once

#include "platform/ui/lists/PagedFlowView.h"

#include <QLabel>
#include <QPointer>
#include <QVariantList>
#include <QWidget>

class ViewController;

// The home tab's band of recommended life-service merchants: their pictures in a paged carousel
// (pages W×0.6 by W×0.36, the neighbours scaled to 0.75, swiped by hand and wrapping around at
// both ends) with the middle merchant's name under it. A tap opens the merchant's page
// ("CS_containerViewController" of "CommunityService") on the owner's navigation stack. The view
// makes no request: the home tab hands it the merchants of its recommendation reply.
//
// Object names for tests: "merchantFlowView", "merchantNameLabel".
class AutoShowView final : public QWidget, private PagedFlowViewDataSource, private PagedFlowViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPlaceholder = QStringLiteral("moren_pinPai");

    // Pushes a recommended merchant's page ("CS_containerViewController" of "CommunityService":
    // its id, name as title, all categories, status as received) on the owner's navigation stack.
    static void openMerchant(ViewController* owner, const QVariantMap& merchant);

    // The owner is kept weakly; its navigation stack receives the merchant page.
    AutoShowView(ViewController* owner, const QRect& frame, QWidget* parent = nullptr);
    ~AutoShowView() override;

    QVariantList imageArray() const { return m_imageArray; }
    void setImageArray(const QVariantList& imageArray) { m_imageArray = imageArray; }
    // Shows the current list; the label names merchant 0 when there is one.
    void reload();

    PagedFlowView* pageFlowView() const { return m_pageFlowView; }
    QLabel* indicateLabel() const { return m_indicateLabel; }

private:
    void initialize();

    int numberOfPagesInFlowView(PagedFlowView* flowView) override;
    PagedFlowViewCell* cellForPageAtIndex(PagedFlowView* flowView, int index) override;
    QSize sizeForPageInFlowView(PagedFlowView* flowView) override;
    void didScrollToPage(int pageIndex, PagedFlowView* flowView) override;
    void didSelectCell(PagedFlowViewCell* cell, int pageIndex) override;

    QString nameOf(int index) const;

    QPointer<ViewController> m_ownerViewController;
    QVariantList m_imageArray;
    QPointer<PagedFlowView> m_pageFlowView;
    QPointer<QLabel> m_indicateLabel;
};
