#pragma once

#include "support/errors.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace wendrift {

// Key-value store for settings and history. Values keep their type: a text, a boolean
// or a list of texts. Reading a key that holds another type answers nothing. Several
// processes may share one store: each write changes only its own key, and what the others
// write shows up here as `changedElsewhere`.
class PreferenceStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool contains(const QString &key) const = 0;
    virtual std::optional<QString> text(const QString &key) const = 0;
    virtual std::optional<bool> boolean(const QString &key) const = 0;
    virtual std::optional<QStringList> textList(const QString &key) const = 0;

    // Writers throw PreferenceError when the value could not be stored.
    virtual void setText(const QString &key, const QString &value) = 0;
    // Several texts in one write, so that values that belong together are stored together.
    using Texts = QList<std::pair<QString, QString>>;
    virtual void setTexts(const Texts &values) = 0;
    virtual void setBoolean(const QString &key, bool value) = 0;
    virtual void setTextList(const QString &key, const QStringList &value) = 0;
    virtual void remove(const QString &key) = 0;
    // Rewrites a list from the value stored at the moment of writing (empty when there is
    // none), so that what other processes wrote meanwhile is seen by the change.
    using TextListChange = std::function<QStringList(const QStringList &stored)>;
    virtual void updateTextList(const QString &key, TextListChange change) = 0;
    // Takes what other processes wrote now, rather than when their change is noticed.
    virtual void refresh() {}

signals:
    // Another process changed these keys; reads answer their new values already.
    void changedElsewhere(const QStringList &keys);
};

} // namespace wendrift
