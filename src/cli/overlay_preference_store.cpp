/*
 * Routes each call by one test, whether the key is in the in-memory hash. Keys put there by
 * overlayText are read and written in the hash, and the others go to the base store. Nothing here
 * takes a key out of the hash again, so once overlaid a key stays cut off from the base for the
 * life of the object. Change signals of the base pass through the same test.
 */
#include "overlay_preference_store.h"

namespace wendrift::cli {

OverlayPreferenceStore::OverlayPreferenceStore(PreferenceStore &base) : m_base(base) {
    connect(&m_base, &PreferenceStore::changedElsewhere, this, [this](QStringList keys) {
        // The list is the lambda's own copy and can be trimmed in place; a signal that names only
        // overlaid keys is swallowed.
        keys.removeIf([this](const QString &key) { return m_overlay.contains(key); });
        if (!keys.isEmpty())
            emit changedElsewhere(keys);
    });
}

void OverlayPreferenceStore::overlayText(const QString &key, const QString &value) {
    m_overlay.insert(key, value);
}

// The key must be in the overlay, as the iterator is dereferenced unchecked. A removed key, or a
// value of another type, gives nullopt.
template<typename T> std::optional<T> OverlayPreferenceStore::overlaid(const QString &key) const {
    const Value &value = *m_overlay.constFind(key);
    if (const T *typed = std::get_if<T>(&value))
        return *typed;
    return std::nullopt;
}

bool OverlayPreferenceStore::contains(const QString &key) const {
    if (m_overlay.contains(key))
        return !std::holds_alternative<std::monostate>(m_overlay.value(key));
    return m_base.contains(key);
}

std::optional<QString> OverlayPreferenceStore::text(const QString &key) const {
    return m_overlay.contains(key) ? overlaid<QString>(key) : m_base.text(key);
}

std::optional<bool> OverlayPreferenceStore::boolean(const QString &key) const {
    return m_overlay.contains(key) ? overlaid<bool>(key) : m_base.boolean(key);
}

std::optional<QStringList> OverlayPreferenceStore::textList(const QString &key) const {
    return m_overlay.contains(key) ? overlaid<QStringList>(key) : m_base.textList(key);
}

void OverlayPreferenceStore::setText(const QString &key, const QString &value) {
    if (m_overlay.contains(key))
        m_overlay.insert(key, value);
    else
        m_base.setText(key, value);
}

void OverlayPreferenceStore::setTexts(const Texts &values) {
    // Collects what is not overlaid, in its order, so that the base gets it in one call.
    Texts stored;
    for (const auto &[key, value] : values) {
        if (m_overlay.contains(key))
            m_overlay.insert(key, value);
        else
            stored.append({key, value});
    }
    if (!stored.isEmpty())
        m_base.setTexts(stored);
}

void OverlayPreferenceStore::setBoolean(const QString &key, bool value) {
    if (m_overlay.contains(key))
        m_overlay.insert(key, value);
    else
        m_base.setBoolean(key, value);
}

void OverlayPreferenceStore::setTextList(const QString &key, const QStringList &value) {
    if (m_overlay.contains(key))
        m_overlay.insert(key, value);
    else
        m_base.setTextList(key, value);
}

void OverlayPreferenceStore::remove(const QString &key) {
    // Erasing the key would uncover the base's value and send later writes there, so an empty
    // marker stays.
    if (m_overlay.contains(key))
        m_overlay.insert(key, std::monostate());
    else
        m_base.remove(key);
}

void OverlayPreferenceStore::updateTextList(const QString &key, TextListChange change) {
    if (m_overlay.contains(key))
        m_overlay.insert(key, change(overlaid<QStringList>(key).value_or(QStringList())));
    else
        m_base.updateTextList(key, std::move(change));
}

} // namespace wendrift::cli
