#pragma once

#include "platform/preference_store.h"

#include <QHash>

#include <variant>

namespace wendrift::cli {

// The preference store with some keys held in memory for this run only: a name or a save
// folder given on the command line takes effect without being written over the user's own.
// Every other key is read from and written to the underlying store, and only its changes made
// elsewhere are passed on.
class OverlayPreferenceStore : public PreferenceStore {
    Q_OBJECT
public:
    explicit OverlayPreferenceStore(PreferenceStore &base);

    // From now on the key reads as the text, and writes to it stay in memory.
    void overlayText(const QString &key, const QString &value);

    bool contains(const QString &key) const override;
    std::optional<QString> text(const QString &key) const override;
    std::optional<bool> boolean(const QString &key) const override;
    std::optional<QStringList> textList(const QString &key) const override;

    void setText(const QString &key, const QString &value) override;
    void setTexts(const Texts &values) override;
    void setBoolean(const QString &key, bool value) override;
    void setTextList(const QString &key, const QStringList &value) override;
    void remove(const QString &key) override;
    void updateTextList(const QString &key, TextListChange change) override;
    void refresh() override { m_base.refresh(); }

private:
    // An overlaid key that was removed holds nothing.
    using Value = std::variant<std::monostate, QString, bool, QStringList>;

    template<typename T> std::optional<T> overlaid(const QString &key) const;

    PreferenceStore &m_base;
    QHash<QString, Value> m_overlay;
};

} // namespace wendrift::cli
