/*
 * Gives a device its lasting identity and the short labels printed for it. ensureStoredIdentity
 * drives most of it: it reads the stored identifier, draws a random one if there is none, derives
 * a name from it by hashing, and hands whatever was missing to the preference store in one call.
 * The name and the three-digit code share one hash with different seeds and multipliers, so both
 * depend on their input text alone. Changing the hash, the name list or its order changes what
 * existing inputs map to.
 */
#include "identity/identity.h"

#include "config/preference_keys.h"
#include "platform/preference_store.h"

#include <QHostInfo>

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <iterator>
#include <stdexcept>

namespace wendrift {

namespace {

// h = (h * multiplier + c) mod 2^31 over UTF-16 code units.
quint32 hash31(const QString &text, quint32 seed, quint32 multiplier) {
    quint32 h = seed;
    // Masking at each step is exact: quint32 wraps at 2^32, a multiple of 2^31, so the low 31 bits
    // come out right. With seed 0 and multiplier 31, "ab" gives 97, then 97 * 31 + 98 = 3105.
    for (const QChar unit : text)
        h = (h * multiplier + unit.unicode()) & 0x7fffffffU;
    return h;
}

} // namespace

// Fills 8 bytes from the kernel's random source and writes each as two hex digits. Throws
// std::runtime_error when the source fails, so no identifier is made from a partly filled buffer.
QString generateId() {
    std::array<unsigned char, 8> bytes{};
    size_t filled = 0;
    // getrandom may return fewer bytes than asked for, so the loop goes on from the filled part
    // until the array is full.
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            // A signal interrupted the call before it gave any bytes; try again.
            if (errno == EINTR)
                continue;
            throw std::runtime_error("no secure random source");
        }
        filled += size_t(got);
    }
    QString id;
    // Padding with '0' keeps two digits per byte: 0x0a becomes "0a", and the text is 16 characters
    // long whatever the bytes are.
    for (unsigned char byte : bytes)
        id += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    return id;
}

// The names a device may be given, in their fixed order: a device's id picks one by position.
const char *const funNames[] = {"Iron Man",
                                "Spider-Man",
                                "Black Panther",
                                "Captain Marvel",
                                "Thor",
                                "Wolverine",
                                "Storm",
                                "Doctor Strange",
                                "Scarlet Witch",
                                "Black Widow",
                                "Hawkeye",
                                "Ant-Man",
                                "Daredevil",
                                "Silver Surfer",
                                "Ghost Rider",
                                "Deadpool",
                                "Batman",
                                "Wonder Woman",
                                "The Flash",
                                "Green Lantern",
                                "Aquaman",
                                "Cyborg",
                                "Nightwing",
                                "Zatanna",
                                "Shazam",
                                "Green Arrow",
                                "Optimus Prime",
                                "He-Man",
                                "She-Ra",
                                "Lion-O",
                                "Voltron",
                                "Astro Boy",
                                "Jonny Quest",
                                "Samurai Jack",
                                "Ben 10",
                                "Danny Phantom",
                                "Kim Possible",
                                "Stitch",
                                "Hercules",
                                "Aladdin",
                                "Mulan",
                                "Moana",
                                "Raya",
                                "Treasure Planet",
                                "Megamind",
                                "Hiccup",
                                "Naruto",
                                "Luffy",
                                "Goku",
                                "Vegeta",
                                "Ichigo",
                                "Saitama",
                                "Hinata",
                                "Erza Scarlet",
                                "Mikasa",
                                "Levi",
                                "All Might",
                                "Deku",
                                "Bakugo",
                                "Todoroki",
                                "Killua",
                                "Gon",
                                "Kurapika",
                                "Asta",
                                "Yuno",
                                "Tanjiro",
                                "Zenitsu",
                                "Inosuke",
                                "Nezuko",
                                "Edward Elric",
                                "Roy Mustang",
                                "Alphonse",
                                "Spike Spiegel",
                                "Motoko",
                                "Monkey D. Dragon",
                                "Trafalgar Law",
                                "Zoro",
                                "Sanji",
                                "Nami",
                                "Shanks",
                                "Portgas D. Ace",
                                "Jotaro Kujo",
                                "Giorno",
                                "Rem",
                                "Aqua",
                                "Megumin",
                                "Asuna",
                                "Kirito",
                                "Lelouch",
                                "Light Yagami",
                                "L Lawliet",
                                "Ryuk",
                                "Kakashi",
                                "Itachi",
                                "Shikamaru",
                                "Rock Lee",
                                "Might Guy",
                                "Jiraiya",
                                "Tsunade",
                                "Gaara",
                                "Sasuke",
                                "Sakura",
                                "Obito"};

const QStringList &funNameList() {
    // Built on the first call and shared from then on, so the returned reference stays valid after
    // the call.
    static const QStringList names(std::begin(funNames), std::end(funNames));
    return names;
}

QString pickFunName(const QString &id) {
    const QStringList &names = funNameList();
    // "ab" hashes to 3105, and 3105 % 103 = 15 picks the name at position 15, "Deadpool". The
    // remainder is taken unsigned and lies below the list's size, so at() stays in range.
    return names.at(int(hash31(id, 0, 31) % quint32(names.size())));
}

QString deviceCode(const QString &address) {
    // A remainder of 0 to 899 plus 100 gives 100 to 999, hence three digits without padding. "::1"
    // hashes to 193442122, whose remainder is 622, so its code is "#722".
    return QLatin1Char('#') + QString::number(hash31(address, 5381, 33) % 900 + 100);
}

// An existing name is kept even when the identifier is new, so the two need not match. A random
// source that fails ends the call before anything is written.
void ensureStoredIdentity(PreferenceStore &store) {
    PreferenceStore::Texts missing;
    // value_or makes an absent text and an empty one alike: both count as missing.
    QString id = store.text(PreferenceKeys::deviceId).value_or(QString());
    if (id.isEmpty()) {
        id = generateId();
        missing.append({PreferenceKeys::deviceId, id});
    }
    // id holds the stored or the fresh identifier by now, so this test must come after the one
    // above.
    if (store.text(PreferenceKeys::deviceFunName).value_or(QString()).isEmpty())
        missing.append({PreferenceKeys::deviceFunName, pickFunName(id)});
    // One write on a first start.
    if (!missing.isEmpty())
        store.setTexts(missing);
}

QString safeHostname() {
    const QString host = QHostInfo::localHostName();
    if (host.isEmpty())
        return QStringLiteral("Unknown");
    return host.left(20);
}

} // namespace wendrift
