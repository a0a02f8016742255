/*
 * Keeps peers in the preference store as a list of "address:port" texts and turns them back into
 * typed entries. Writing and reading go through the same parser, so remember() stores nothing that
 * peers() would refuse, and peers() skips whatever else the list may hold.
 */
#include "discovery/remembered_peers.h"

#include "config/preference_keys.h"
#include "platform/preference_store.h"
#include "support/logging.h"

#include <QDebug>
#include <QHostAddress>

#include <optional>

namespace wendrift {

namespace {

bool isUnicastIpv4(const QString &address) {
    QHostAddress host;
    return host.setAddress(address) && host.protocol() == QAbstractSocket::IPv4Protocol &&
           !host.isLoopback() && !host.isBroadcast() && !host.isMulticast() &&
           host != QHostAddress::AnyIPv4;
}

QString entryOf(const QString &address, int port) {
    return address + QLatin1Char(':') + QString::number(port);
}

// "192.168.1.20:45679"; nothing when the text is not that.
std::optional<RememberedPeers::Peer> peerOf(const QString &entry) {
    // Without a colon this is -1, and mid(0) and left(-1) both give the whole text, so the sign
    // has to be tested below as well.
    const qsizetype colon = entry.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int port = entry.mid(colon + 1).toInt(&ok);
    const QString address = entry.left(colon);
    if (colon < 0 || !ok || port < 1 || port > 65535 || !isUnicastIpv4(address))
        return std::nullopt;
    return RememberedPeers::Peer{address, port};
}

} // namespace

void RememberedPeers::remember(const QString &address, int port) {
    const QString entry = entryOf(address, port);
    if (!peerOf(entry))
        return;
    const std::optional<QStringList> stored = m_store.textList(PreferenceKeys::rememberedPeers);
    // A peer already listed keeps its place, and nothing is written.
    if (stored && stored->contains(entry))
        return;
    try {
        m_store.updateTextList(PreferenceKeys::rememberedPeers, [&](QStringList entries) {
            entries.removeIf(
                [&](const QString &old) { return old.section(QLatin1Char(':'), 0, 0) == address; });
            entries.prepend(entry);
            return entries.mid(0, limit);
        });
    } catch (const PreferenceError &error) {
        qCWarning(lcDiscovery).noquote()
            << "[Discovery] Could not remember peer" << address << ":" << error.what();
    }
}

QList<RememberedPeers::Peer> RememberedPeers::peers() const {
    QList<Peer> peers;
    for (const QString &entry :
         m_store.textList(PreferenceKeys::rememberedPeers).value_or(QStringList())) {
        // Entries that do not parse take up none of the places within the limit.
        if (const std::optional<Peer> peer = peerOf(entry); peer && peers.size() < limit)
            peers.append(*peer);
    }
    return peers;
}

} // namespace wendrift
