/*
 * Turns the shared infrared panel into a TV remote by supplying fifteen numbered, titled keys and
 * enlarging them by 10 in applyExtras().
 */
#include "PVNewTVControlVC.h"

PVNewTVControlVC::PVNewTVControlVC(QObject* parent)
    : InfraredPanel(46, parent) {}

QList<InfraredPanel::Key> PVNewTVControlVC::keys() const {
    return {{32, "电源"},  {33, "静音"},  {34, "信号源"}, {35, "菜单"},  {36, "返回"},
            {37, "上"},    {38, "下"},    {39, "左"},     {40, "右"},    {41, "确定"},
            {42, "音量+"}, {43, "音量-"}, {44, "频道+"},  {45, "频道-"}, {46, "主页"}};
}

void PVNewTVControlVC::applyExtras() {
    enlargeEveryKey(10);
}
