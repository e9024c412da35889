#pragma once

#include "shell/LSBaseViewController.h"

#include <QString>

// The product list ("Second" of "Main"): the products of the mall state's current product type,
// or, as a search result, those found for a keyword. Its list is not built yet: the page keeps
// what its openers set and tells the resident that it is not there yet ("notBuiltLabel").
class LSSecondViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    explicit LSSecondViewController(QObject* parent = nullptr);

    bool isSearchResult() const { return m_isSearchResult; }
    void setIsSearchResult(bool isSearchResult) { m_isSearchResult = isSearchResult; }
    QString keyWord() const { return m_keyWord; }
    void setKeyWord(const QString& keyWord) { m_keyWord = keyWord; }

protected:
    void viewDidLoad() override;

private:
    bool m_isSearchResult = false;
    QString m_keyWord;
};
