/*
 * Copies a text once from left to right, putting values in place of its one-digit markers.
 */
#include "texts.h"

namespace wendrift {

QString Texts::fill(const QString &text, const QStringList &values) {
    QString filled;
    filled.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Given two values, %0, %3 and a final % stay as written.
        const qsizetype number = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == u'%' && number >= 1 && number <= values.size()) {
            filled += values[number - 1];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

} // namespace wendrift
