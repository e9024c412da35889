/*
 * Supplies the shared infrared panel with nineteen tagged keys and their captions, the highest tag
 * being the 50 handed to the base constructor, and widens their touch areas.
 */
#include "PVNewInfradeDeviceVC.h"

PVNewInfradeDeviceVC::PVNewInfradeDeviceVC(QObject* parent)
    : InfraredPanel(50, parent) {}

QList<InfraredPanel::Key> PVNewInfradeDeviceVC::keys() const {
    return {{32, "电源"},  {33, "模式"},  {34, "上"},    {35, "下"},   {36, "左"},
            {37, "右"},    {38, "确定"},  {39, "菜单"},  {40, "返回"}, {41, "音量+"},
            {42, "音量-"}, {43, "频道+"}, {44, "频道-"}, {45, "1"},    {46, "2"},
            {47, "3"},     {48, "4"},     {49, "5"},     {50, "6"}};
}

void PVNewInfradeDeviceVC::applyExtras() {
    enlargeEveryKey(10);
}
