/*
 * Makes device records from dictionaries, archives them, and derives two texts from a record: its
 * icon file name and its item in a scene command. The two dictionary readers fill text fields
 * through a key table and then join the code type; the archive pair shares one table and stores
 * the code type as it stands. iconImgName only reads the record, while devToJson can also change
 * the status of an infrared record, which other holders of the pointer then see.
 */
#include "PVSHDevice.h"

#include "RecordFields.h"
#include "SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"

#include <QStringList>

namespace {
const QString kOn = QStringLiteral("on");
const QString kOff = QStringLiteral("off");
const QString kPng = QStringLiteral(".png");
// The pages' state prefixes that the item text leaves out: "(布防)" / "(撤防)" on a sensor,
// "(开)" / "(关)" on every other member.
const int kSensorPrefixLength = 4;
const int kSwitchPrefixLength = 3;

// devToJson tests the control type against this list, while iconImgName tests the device id
// against the next one, so a house-wide action is recognised in both places only with both values
// set.
const QStringList kHouseActions = {ControlType::Arm, ControlType::Disarm, ControlType::AllOn,
                                   ControlType::AllOff};
const QStringList kHouseActionIds = {HouseActionId::Arm, HouseActionId::Disarm, HouseActionId::AllOn,
                                     HouseActionId::AllOff};

// The name without the pages' state prefix; a name no longer than the prefix is kept whole.
QString withoutPrefix(const QString& name, int prefixLength) {
    return name.size() < prefixLength ? name : name.mid(prefixLength);
}

// Kept out of the key table because shortCut is a boolean and the table's fields are texts.
const QString kArchiveShortCut = QStringLiteral("Dev_shortCut");
} // namespace

PVSHDevice::Ptr PVSHDevice::initWithDic(const QVariantMap& dic) {
    // "O1" fills two fields: other1, which the grouping code reads to find permanent zones, and
    // ever_status, which isEver_status tests for the icon. Without either entry one of the two
    // stops working.
    static const FieldTable<PVSHDevice> gatewayKeys = {
        {&PVSHDevice::m_dev_id, "DI"},      {&PVSHDevice::m_dev_name, "DN"},
        {&PVSHDevice::m_contrl_type, "CT"}, {&PVSHDevice::m_dev_type, "DT"},
        {&PVSHDevice::m_dev_status, "DS"},  {&PVSHDevice::m_icon_id, "II"},
        {&PVSHDevice::m_dev_mac, "MC"},     {&PVSHDevice::m_class_id, "RI"},
        {&PVSHDevice::m_other1, "O1"},      {&PVSHDevice::m_other2, "O2"},
        {&PVSHDevice::m_other3, "O3"},      {&PVSHDevice::m_handleTime, "ht"},
        {&PVSHDevice::m_ever_status, "O1"}};
    auto device = std::make_shared<PVSHDevice>();
    readFields(*device, dic, gatewayKeys);
    device->computeCodeType();
    return device;
}

PVSHDevice::Ptr PVSHDevice::initWithShortCutDic(const QVariantMap& dic) {
    static const FieldTable<PVSHDevice> shortcutKeys = {
        {&PVSHDevice::m_dev_id, "dev_id"},           {&PVSHDevice::m_dev_name, "dev_name"},
        {&PVSHDevice::m_contrl_type, "contrl_type"}, {&PVSHDevice::m_icon_id, "icon_id"},
        {&PVSHDevice::m_dev_type, "dev_type"},       {&PVSHDevice::m_dev_status, "dev_status"},
        {&PVSHDevice::m_class_id, "class_id"},       {&PVSHDevice::m_ever_status, "ever_status"}};
    auto device = std::make_shared<PVSHDevice>();
    readFields(*device, dic, shortcutKeys);
    device->computeCodeType();
    return device;
}

// Runs only when a record is made from a dictionary; the setters for control type and device type
// leave codeType as it was. With both parts missing the result stays null, so the archive leaves
// it out. With one missing the other stands alone: "5" and no device type give "5".
void PVSHDevice::computeCodeType() {
    m_codeType = m_contrl_type.isNull() && m_dev_type.isNull() ? QString() : m_contrl_type + m_dev_type;
}

// --- archive --------------------------------------------------------------------------------------

const FieldTable<PVSHDevice>& PVSHDevice::archiveKeys() {
    // Used for writing and reading, so the two directions keep the same keys. After a key is
    // changed here, an archive written under the old key gives that field no value.
    static const FieldTable<PVSHDevice> keys = {
        {&PVSHDevice::m_dev_id, "dev_id"},           {&PVSHDevice::m_dev_name, "dev_name"},
        {&PVSHDevice::m_contrl_type, "contrl_type"}, {&PVSHDevice::m_icon_id, "icon_id"},
        {&PVSHDevice::m_dev_type, "dev_type"},       {&PVSHDevice::m_dev_status, "dev_status"},
        {&PVSHDevice::m_codeType, "codeType"},       {&PVSHDevice::m_class_id, "class_id"},
        {&PVSHDevice::m_ever_status, "ever_status"}};
    return keys;
}

void PVSHDevice::encodeWithCoder(QVariantMap& coder) const {
    writeFields(*this, coder, archiveKeys());
    coder.insert(kArchiveShortCut, m_shortCut);
}

PVSHDevice::Ptr PVSHDevice::initWithCoder(const QVariantMap& coder) {
    auto device = std::make_shared<PVSHDevice>();
    readFields(*device, coder, archiveKeys());
    device->m_shortCut = coder.value(kArchiveShortCut).toBool();
    return device;
}

// --- icon -----------------------------------------------------------------------------------------

bool PVSHDevice::isEver_status() const {
    return m_ever_status == QLatin1String("1");
}

QString PVSHDevice::iconImgName() const {
    const QString& icon = m_icon_id;
    // Any status other than Off counts as on, a missing one included.
    const QString state = m_dev_status == DeviceState::Off ? kOff : kOn;
    const QString& type = m_dev_type;

    if (m_contrl_type == ControlType::Switch) {
        static const QStringList names = {
            QStringLiteral("SH_Dev_Switch_other_%@_%@.png"), QStringLiteral("SH_Dev_Switch_dfs_%@_%@.png"),
            QStringLiteral("SH_Dev_Switch_d_%@_%@.png"), QStringLiteral("SH_Dev_Switch_dfb_%@_%@.png")};
        // The position of the type picks the name at the same position above, so both lists must
        // keep the same order and length. Type "1" with icon "3" and the off state gives
        // "SH_Dev_Switch_dfs_3_off.png"; an unknown or missing type gives a null text.
        const qsizetype i = QStringList{"0", "1", "2", "3"}.indexOf(type);
        return i < 0 ? QString() : Foundation::formatted(names.at(i), {icon, state});
    }
    if (m_contrl_type == ControlType::Sensor) {
        // Smoke, gas and emergency sensors always show their "on" picture.
        if (type == QLatin1String("1"))
            return Foundation::formatted(QStringLiteral("SH_Dev_Security_yg_%@_on.png"), {icon});
        if (type == QLatin1String("2"))
            return Foundation::formatted(QStringLiteral("SH_Dev_Security_rq_%@_on.png"), {icon});
        if (type == QLatin1String("6"))
            return Foundation::formatted(QStringLiteral("SH_Dev_Security_jjqz_%@_on.png"), {icon});
        static const QStringList stems = {
            QStringLiteral("SH_Dev_Security_mc_%@_"), QStringLiteral("SH_Dev_Security_hwml_%@_"),
            QStringLiteral("SH_Dev_Security_hwds_%@_"), QStringLiteral("SH_Dev_Security_cc_%@_")};
        // Types "1", "2" and "6" have returned already, so position and type differ here: type "4"
        // is at position 2 and takes the "hwds" stem.
        const qsizetype i = QStringList{"0", "3", "4", "5"}.indexOf(type);
        if (i < 0) return QString();
        // A permanent zone is always armed.
        const QString sensorState = isEver_status() ? kOn : state;
        return Foundation::formatted(stems.at(i), {icon}) + sensorState + kPng;
    }
    if (m_contrl_type == ControlType::Infrared) {
        static const QStringList names = {QStringLiteral("SH_Dev_Infrared_kt_%@_on.png"),
                                          QStringLiteral("SH_Dev_Infrared_ds_%@_on.png"),
                                          QStringLiteral("SH_Dev_Infrared_jdh_%@_on.png"),
                                          QStringLiteral("SH_Dev_Infrared_other_%@_on.png")};
        const qsizetype i = QStringList{"0", "1", "2", "3"}.indexOf(type);
        return i < 0 ? QString() : Foundation::formatted(names.at(i), {icon});
    }
    if (m_contrl_type == ControlType::TimedScene)
        return Foundation::formatted(QStringLiteral("SH_showDefineTimeScene_%@_%@.png"), {icon, state});
    if (m_contrl_type == ControlType::LinkageScene)
        return Foundation::formatted(QStringLiteral("SH_showLinkageScene_%@_%@.png"), {icon, state});
    if (m_contrl_type == ControlType::CommonScene)
        return Foundation::formatted(QStringLiteral("SH_showCommonScene_%@.png"), {icon});
    // Tested by id and after the control types, so a record with one of the types above gets that
    // type's picture whatever its id is.
    if (kHouseActionIds.contains(m_dev_id))
        return Foundation::formatted(QStringLiteral("SH_allOpenOrAllClose%@.png"), {icon});
    // Every other record ends here, even one without a control type. A null name therefore comes
    // only from an unknown device type of a switch, sensor or infrared record.
    return Foundation::formatted(QStringLiteral("SH_Dev_Curtain_cl_%@_on.png"), {icon});
}

// --- scene item -----------------------------------------------------------------------------------

QString PVSHDevice::devToJson(const QString& sceneId, const QString& sceneType) {
    QString idKey = QStringLiteral("SI");
    QString name = m_dev_name;
    // House-wide actions skip this block: they keep "SI" and the whole name, and the scene type is
    // not checked for them.
    if (!kHouseActions.contains(m_contrl_type)) {
        if (m_contrl_type == ControlType::Sensor) {
            name = withoutPrefix(m_dev_name, kSensorPrefixLength);
        } else if (m_contrl_type == ControlType::Infrared) {
            // Set before the scene type is checked, so the record changes even when the result is
            // "". The name of an infrared member stays whole.
            m_dev_status = DeviceState::InfraredFirstKey;
        } else {
            // "(开)客厅灯" becomes "客厅灯". Curtains and scenes used as members take this branch too.
            name = withoutPrefix(m_dev_name, kSwitchPrefixLength);
        }
        if (sceneType == ControlType::TimedScene)
            idKey = QStringLiteral("TI");
        else if (sceneType == ControlType::LinkageScene)
            idKey = QStringLiteral("AI");
        else if (sceneType != ControlType::CommonScene)
            return QStringLiteral("");
    }
    // Names come from the gateway: every value is a JSON string, so a quote or a backslash in one
    // cannot break the command. A value without a text is written as "".
    const std::pair<QString, QString> members[] = {
        {idKey, sceneId},
        {QStringLiteral("DI"), m_dev_id},
        {QStringLiteral("CT"), m_contrl_type},
        {QStringLiteral("DN"), name},
        {QStringLiteral("DT"), m_dev_type},
        {QStringLiteral("II"), m_icon_id},
        {QStringLiteral("DH"), m_dev_status},
    };
    QString json;
    json.reserve(128);
    json += QLatin1Char('{');
    for (const auto& [key, value] : members) {
        // A length of 1 means only the opening brace is there, so the first member gets no comma
        // before it.
        if (json.size() > 1) json += QLatin1Char(',');
        Foundation::appendJsonQuoted(json, key);
        json += QLatin1Char(':');
        Foundation::appendJsonQuoted(json, value);
    }
    return json += QLatin1Char('}');
}
