#pragma once

#include "account/AccountFixture.h"
#include "mall/member/CardRecord.h"
#include "mall/member/PVKatableViewController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/Sandbox.h"
#include "ui/SharedScenes.h"

#include <QVariantList>
#include <QVariantMap>

// Card records and card-list replies as the advert and wallet server sends them.
namespace CardTest {

inline QVariantMap card(int index, const QString& code = CardRecord::kReductionCode,
                        const QVariantMap& extra = {}) {
    QVariantMap record{{"id", QStringLiteral("k%1").arg(index)},
                       {"code", code},
                       {"companyname", "麦香烘焙"},
                       {"logo", ""},
                       {"lessPrice", 10},
                       {"prerequisite", "0"},
                       {"startDate", "2026-12-01"},
                       {"lastDate", "2026-12-31"},
                       {"nowTime", "2026-12-13"}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

inline QVariantList cards(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << card(i);
    return list;
}

inline QVariantMap cardPage(const QVariant& list, int pageNo, int totalPage) {
    return {{"result", list}, {"pageNo", pageNo}, {"totalPage", totalPage}};
}

// The sandbox started with demo logged in, a fresh stack in `stack`, and on it the my-cards page
// with its first page loaded; null when something failed on the way.
inline PVKatableViewController* openDemoCards(Sandbox& sandbox, std::unique_ptr<AccountTest::Stack>& stack) {
    QString error;
    if (!sandbox.start() ||
        !sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error))
        return nullptr;
    stack = std::make_unique<AccountTest::Stack>();
    auto* page = qobject_cast<PVKatableViewController*>(Storyboard::instantiate(SharedScenes::kCards));
    stack->push(page);
    if (!QTest::qWaitFor([&] { return page->mData().size() == 10 && !ProgressHUD::isVisible(); }))
        return nullptr;
    return page;
}

} // namespace CardTest
