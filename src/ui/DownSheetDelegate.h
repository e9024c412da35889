#pragma once

#include <QtGlobal>

// What a PicAndTextActionSheet tells its delegate: the row chosen (a title row counts as row 0).
// The sheet's delegate is any object; it is told only when it implements this interface.
class DownSheetDelegate {
public:
    virtual ~DownSheetDelegate() = default;
    virtual void didSelectIndex(qint64 index) = 0;
};
