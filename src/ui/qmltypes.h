#pragma once

// Core records as QML sees them. The core has no meta-objects of its own, so each record
// QML needs gets a read-only value type here.

#include "files/file_source.h"
#include "identity/device_info.h"

#include <QList>

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

// A DeviceInfo handed from screen to screen (the splash gives it to the onboarding and
// home screens).
class DeviceRecord {
    Q_GADGET
    QML_VALUE_TYPE(deviceRecord)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString ip READ ip CONSTANT)
    Q_PROPERTY(int port READ port CONSTANT)
    Q_PROPERTY(bool isReceiving READ isReceiving CONSTANT)
    Q_PROPERTY(QString platform READ platform CONSTANT)

public:
    DeviceRecord() = default;
    explicit DeviceRecord(DeviceInfo info) : m_info(std::move(info)) {}

    const DeviceInfo &info() const { return m_info; }

    QString id() const { return m_info.id; }
    QString name() const { return m_info.name; }
    QString ip() const { return m_info.ip; }
    int port() const { return m_info.port; }
    bool isReceiving() const { return m_info.isReceiving; }
    QString platform() const { return m_info.platform; }

    bool operator==(const DeviceRecord &other) const { return m_info == other.m_info; }

private:
    DeviceInfo m_info;
};

// Files handed from screen to screen: the home screen gives the files waiting in its banner
// to the send screen it opens.
class FileSelection {
    Q_GADGET
    QML_VALUE_TYPE(fileSelection)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    FileSelection() = default;
    explicit FileSelection(QList<FileSource> files) : m_files(std::move(files)) {}

    const QList<FileSource> &files() const { return m_files; }
    int count() const { return int(m_files.size()); }

private:
    QList<FileSource> m_files;
};

// Devices handed from screen to screen: the Send tab gives the devices checked in it to the
// send screen it opens.
class DeviceGroup {
    Q_GADGET
    QML_VALUE_TYPE(deviceGroup)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    DeviceGroup() = default;
    explicit DeviceGroup(QList<DeviceInfo> devices) : m_devices(std::move(devices)) {}

    const QList<DeviceInfo> &devices() const { return m_devices; }
    int count() const { return int(m_devices.size()); }

private:
    QList<DeviceInfo> m_devices;
};

} // namespace wendrift
