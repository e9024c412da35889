#pragma once

#include "RecordFields.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

// One smart-home device of the chosen house (a switch, an infrared remote target, a curtain or a
// security sensor), or an item shown and chosen like one: a scene among the members of another
// scene or among the home shortcuts, and the four house-wide actions. It names the item's icon
// and makes the item text of a scene's device list; it does no I/O.
//
// Records are shared (Ptr): pages keep them in lists and change fields in place (a new state
// after a device-state message), and every holder of the record sees the change.
//
// Every field is a text except shortCut. A key missing from the dictionary a record is made from
// (or holding null) leaves its field without a value (a null text); no field has a default.
class PVSHDevice final {
public:
    using Ptr = std::shared_ptr<PVSHDevice>;
    using List = QList<Ptr>;

    PVSHDevice() = default;

    // From a gateway device object (an item of "DL"), or a stored device row turned back into one:
    // "DI", "DN", "CT", "DT", "DS", "II", "MC", "RI", "O1" (also as ever_status), "O2", "O3" and
    // "ht" (lower case, as the stored row names it).
    static Ptr initWithDic(const QVariantMap& dic);
    // From a shortcut dictionary of the home page: "dev_id", "dev_name", "contrl_type",
    // "icon_id", "dev_type", "dev_status", "class_id", "ever_status".
    static Ptr initWithShortCutDic(const QVariantMap& dic);

    // The keyed-archive form: "dev_id", "dev_name", "contrl_type", "icon_id", "dev_type",
    // "dev_status", "codeType", "class_id", "ever_status" (texts; a field without a value is left
    // out) and "Dev_shortCut" (boolean). The other fields are not archived.
    void encodeWithCoder(QVariantMap& coder) const;
    static Ptr initWithCoder(const QVariantMap& coder);

    // The file name of the item's icon picture; nothing (a null text) when the rules give none.
    QString iconImgName() const;
    // The item text of this record in the "DL" list of a scene command of type `sceneType`
    // ("1", "17" or "33"; the house-wide actions always use the "SI" form), with `sceneId` as the
    // scene's id ("" for a new scene). Every value is written as a JSON string. An infrared
    // member's dev_status becomes "32" on the record itself. Another scene type gives "".
    QString devToJson(const QString& sceneId, const QString& sceneType);

    bool isShortCut() const { return m_shortCut; }
    // ever_status is exactly "1": a permanent zone.
    bool isEver_status() const;

    QString dev_id() const { return m_dev_id; }
    void setDev_id(const QString& value) { m_dev_id = value; }
    QString dev_name() const { return m_dev_name; }
    void setDev_name(const QString& value) { m_dev_name = value; }
    QString contrl_type() const { return m_contrl_type; }
    void setContrl_type(const QString& value) { m_contrl_type = value; }
    QString dev_type() const { return m_dev_type; }
    void setDev_type(const QString& value) { m_dev_type = value; }
    QString dev_status() const { return m_dev_status; }
    void setDev_status(const QString& value) { m_dev_status = value; }
    QString icon_id() const { return m_icon_id; }
    void setIcon_id(const QString& value) { m_icon_id = value; }
    QString dev_mac() const { return m_dev_mac; }
    void setDev_mac(const QString& value) { m_dev_mac = value; }
    QString class_id() const { return m_class_id; }
    void setClass_id(const QString& value) { m_class_id = value; }
    QString isScene() const { return m_isScene; }
    void setIsScene(const QString& value) { m_isScene = value; }
    QString other1() const { return m_other1; }
    void setOther1(const QString& value) { m_other1 = value; }
    QString other2() const { return m_other2; }
    void setOther2(const QString& value) { m_other2 = value; }
    QString other3() const { return m_other3; }
    void setOther3(const QString& value) { m_other3 = value; }
    QString handleTime() const { return m_handleTime; }
    void setHandleTime(const QString& value) { m_handleTime = value; }
    QString codeType() const { return m_codeType; }
    void setCodeType(const QString& value) { m_codeType = value; }
    bool shortCut() const { return m_shortCut; }
    void setShortCut(bool value) { m_shortCut = value; }
    QString ever_status() const { return m_ever_status; }
    void setEver_status(const QString& value) { m_ever_status = value; }

private:
    // contrl_type followed directly by dev_type ("2" and "0" give "20").
    void computeCodeType();
    static const FieldTable<PVSHDevice>& archiveKeys();

    QString m_dev_id;
    QString m_dev_name;
    QString m_contrl_type;
    QString m_dev_type;
    QString m_dev_status;
    QString m_icon_id;
    QString m_dev_mac;
    QString m_class_id;
    QString m_isScene;
    QString m_other1;
    QString m_other2;
    QString m_other3;
    QString m_handleTime;
    QString m_codeType;
    bool m_shortCut = false;
    QString m_ever_status;
};
