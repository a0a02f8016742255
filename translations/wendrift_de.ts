<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutSection</name>
    <message>
        <source>Fast, offline LAN file sharing for Android &amp; Windows. No internet. No cloud. No accounts.</source>
        <translation>Schnelles, netzunabhängiges Teilen von Dateien im LAN für Android &amp; Windows. Kein Internet. Keine Cloud. Keine Konten.</translation>
    </message>
    <message>
        <source>TCP + UDP</source>
        <translation>TCP + UDP</translation>
    </message>
    <message>
        <source>LAN Only</source>
        <translation>Nur LAN</translation>
    </message>
    <message>
        <source>Zero Cache</source>
        <translation>Kein Cache</translation>
    </message>
    <message>
        <source>Download for Windows and others</source>
        <translation>Für Windows und andere herunterladen</translation>
    </message>
    <message>
        <source>Visit</source>
        <translation>Besuchen</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutz</translation>
    </message>
</context>
<context>
    <name>AcceptDialog</name>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Always accept from this device</source>
        <translation>Von diesem Gerät immer annehmen</translation>
    </message>
    <message>
        <source>Requests from %1 will be accepted automatically</source>
        <translation>Anfragen von %1 werden automatisch angenommen</translation>
    </message>
    <message>
        <source>Block this device</source>
        <translation>Dieses Gerät sperren</translation>
    </message>
    <message>
        <source>%1 is blocked</source>
        <translation>%1 ist gesperrt</translation>
    </message>
</context>
<context>
    <name>AddressDialog</name>
    <message>
        <source>Send to address</source>
        <translation>An Adresse senden</translation>
    </message>
    <message>
        <source>For a device on your network that is not listed: its IPv4 address, and a port if it uses another one.</source>
        <translation>Für ein Gerät in deinem Netzwerk, das nicht aufgeführt ist: seine IPv4-Adresse und ein Port, falls es einen anderen verwendet.</translation>
    </message>
    <message>
        <source>For example %1</source>
        <translation>Zum Beispiel %1</translation>
    </message>
    <message>
        <source>Device address</source>
        <translation>Geräteadresse</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>BottomPillBar</name>
    <message>
        <source>Home tabs</source>
        <translation>Startseiten-Reiter</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Empfangen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>CancelButton</name>
    <message>
        <source>Cancelling…</source>
        <translation>Wird abgebrochen…</translation>
    </message>
    <message>
        <source>Cancel Transfer</source>
        <translation>Übertragung abbrechen</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Usage: wendrift-cli [--config-dir DIR] [--name NAME] [--port PORT] COMMAND ...

Sends and receives files between devices on the local network.

Commands:
  devices   list the devices heard on the network, or set what receiving does
            with one device&apos;s requests
  receive   wait for transfers and save the files
  send      send files and folders to a device
  history   print the stored transfer history
  doctor    tell why devices may not see each other

Options:
  --config-dir DIR  preference folder with the device&apos;s identity, name, save folder
                    and history (default: the app&apos;s own, %1)
  --name NAME       device name for this run only (not stored)
  --port PORT       transfer port to announce and listen on (receive; default 45679),
                    or to check (doctor)
  -h, --help        this help; &apos;wendrift-cli COMMAND --help&apos; for a command&apos;s

The options above may stand before or after any command; a command ignores
those it has no use for (--port is for receive and doctor, --name not for
history).
Results go to standard output, errors to standard error.

Exit codes: 0 done, 1 failed, declined or cancelled (doctor: a problem found),
2 bad usage, 3 target device not found.
</source>
        <translation>Aufruf: wendrift-cli [--config-dir ORDNER] [--name NAME] [--port PORT] BEFEHL ...

Sendet und empfängt Dateien zwischen Geräten im lokalen Netzwerk.

Befehle:
  devices   die im Netzwerk gehörten Geräte auflisten oder festlegen, was das
            Empfangen mit den Anfragen eines Geräts tut
  receive   auf Übertragungen warten und die Dateien speichern
  send      Dateien und Ordner an ein Gerät senden
  history   den gespeicherten Übertragungsverlauf ausgeben
  doctor    herausfinden, warum sich Geräte nicht sehen

Optionen:
  --config-dir ORDNER  Einstellungsordner mit Kennung, Name, Speicherordner und
                       Verlauf des Geräts (Vorgabe: der der App, %1)
  --name NAME          Gerätename nur für diesen Aufruf (wird nicht gespeichert)
  --port PORT          Übertragungsport zum Ankündigen und Lauschen (receive;
                       Vorgabe 45679) oder zum Prüfen (doctor)
  -h, --help           diese Hilfe; &apos;wendrift-cli BEFEHL --help&apos; für die eines
                       Befehls

Die Optionen oben dürfen vor oder nach jedem Befehl stehen; ein Befehl übergeht
die, die er nicht braucht (--port gilt für receive und doctor, --name nicht für
history).
Ergebnisse gehen auf die Standardausgabe, Fehler auf die Standardfehlerausgabe.

Exit-Codes: 0 erledigt, 1 fehlgeschlagen, abgelehnt oder abgebrochen (doctor: ein
Problem gefunden), 2 falscher Aufruf, 3 Zielgerät nicht gefunden.
</translation>
    </message>
    <message>
        <source>Usage: wendrift-cli [global options] devices [--wait SECONDS] [--json]
       wendrift-cli [global options] devices (--trust | --block | --ask | --forget) ID

Listens for the devices on the local network and prints every one heard: name,
device code, address:port, platform and whether it is receiving.

  --wait SECONDS  how long to listen (default 5)
  --json          one JSON object per device and line, with its id

Or sets what receiving does with requests from the device of that id (as --json
prints it), for the app and every receive that shares the preference folder:
  --trust ID      accept automatically, up to the size set in the app (default
                  1 GB) and while the files fit
  --block ID      decline at once, without asking
  --ask ID        ask, as for any other device
  --forget ID     forget the device and its policy
Anyone on the network can copy a device&apos;s id: trust is a convenience, not a
safeguard.
</source>
        <translation>Aufruf: wendrift-cli [globale Optionen] devices [--wait SEKUNDEN] [--json]
        wendrift-cli [globale Optionen] devices (--trust | --block | --ask | --forget) ID

Lauscht nach den Geräten im lokalen Netzwerk und gibt jedes gehörte aus: Name,
Gerätecode, Adresse:Port, Plattform und ob es empfängt.

  --wait SEKUNDEN  wie lange gelauscht wird (Vorgabe 5)
  --json           ein JSON-Objekt je Gerät und Zeile, mit seiner Kennung

Oder legt fest, was das Empfangen mit Anfragen des Geräts dieser Kennung tut (wie
--json sie ausgibt), für die App und jedes receive mit demselben Einstellungsordner:
  --trust ID       automatisch annehmen, bis zur in der App eingestellten Größe
                   (Vorgabe 1 GB) und solange die Dateien Platz haben
  --block ID       sofort ablehnen, ohne zu fragen
  --ask ID         fragen, wie bei jedem anderen Gerät
  --forget ID      das Gerät und seine Regel vergessen
Jeder im Netzwerk kann die Kennung eines Geräts kopieren: Vertrauen ist eine
Erleichterung, kein Schutz.
</translation>
    </message>
    <message>
        <source>Usage: wendrift-cli [global options] receive [--into DIR]
                    [--accept-all | --decline-all | --ask]
                    [--accept-from DEVICE]... [--once]

Shows this device as receiving and answers transfer requests. Files are saved into
the save folder. Ctrl-C cancels a running transfer, removes its partial files and
stops.

  --into DIR      save into DIR for this run only (not stored)
  --ask           show each request and ask y/N on standard input (the default on
                  a terminal; without one, requests are declined)
  --accept-all    accept every request without asking
  --decline-all   decline every request
  --accept-from DEVICE
                  accept the requests of this device without asking: a name
                  (any case), a device code such as #472, or a device id;
                  may be given more than once
  --once          stop after the first request: exit 0 when every file arrived,
                  1 otherwise

Without --accept-all or --decline-all, the policies stored for devices apply
(see &apos;wendrift-cli devices --help&apos;): a trusted device&apos;s request is accepted, and
any other is asked about. A blocked device&apos;s request is always declined.
</source>
        <translation>Aufruf: wendrift-cli [globale Optionen] receive [--into ORDNER]
                     [--accept-all | --decline-all | --ask]
                     [--accept-from GERÄT]... [--once]

Zeigt dieses Gerät als empfangsbereit und beantwortet Übertragungsanfragen. Die
Dateien werden im Speicherordner abgelegt. Strg-C bricht eine laufende Übertragung
ab, entfernt ihre unvollständigen Dateien und beendet.

  --into ORDNER   nur für diesen Aufruf in ORDNER speichern (wird nicht gespeichert)
  --ask           jede Anfrage zeigen und auf der Standardeingabe j/N fragen (die
                  Vorgabe an einem Terminal; ohne eines werden Anfragen abgelehnt)
  --accept-all    jede Anfrage ohne Nachfrage annehmen
  --decline-all   jede Anfrage ablehnen
  --accept-from GERÄT
                  die Anfragen dieses Geräts ohne Nachfrage annehmen: ein Name
                  (Groß-/Kleinschreibung egal), ein Gerätecode wie #472 oder eine
                  Gerätekennung; darf mehrfach angegeben werden
  --once          nach der ersten Anfrage aufhören: Exit-Code 0, wenn jede Datei
                  angekommen ist, sonst 1

Ohne --accept-all oder --decline-all gelten die für Geräte gespeicherten Regeln
(siehe &apos;wendrift-cli devices --help&apos;): Die Anfrage eines vertrauten Geräts wird
angenommen, nach jeder anderen wird gefragt. Die Anfrage eines gesperrten Geräts
wird immer abgelehnt.
</translation>
    </message>
    <message>
        <source>Usage: wendrift-cli [global options] send PATH... --to TARGET [--to TARGET]...
                    [--wait SECONDS]

Sends files and folders (every regular file inside, links not followed) to a
device in receiving mode, or to several at once: every device is found first, then
each gets its own send, and each line about one of them starts with its [name].
Ctrl-C cancels every send.

  --to TARGET     a device name, a device code such as #472, or an address such as
                  192.168.1.20 or 192.168.1.20:45679 (no discovery needed then);
                  repeat it to send to several devices
  --wait SECONDS  how long to wait for each device to show up receiving (default 10)

Exit codes: 0 every file arrived at every device; 1 a send failed, was declined or
cancelled (the others still ran to their end); 2 bad usage, a device named twice or
nothing to send; 3 a target not found (nothing was sent).
</source>
        <translation>Aufruf: wendrift-cli [globale Optionen] send PFAD... --to ZIEL [--to ZIEL]...
                     [--wait SEKUNDEN]

Sendet Dateien und Ordner (jede reguläre Datei darin, Verknüpfungen werden nicht
verfolgt) an ein empfangsbereites Gerät oder an mehrere zugleich: Erst werden alle
Geräte gefunden, dann bekommt jedes seine eigene Sendung, und jede Zeile über eines
von ihnen beginnt mit seinem [Namen]. Strg-C bricht jede Sendung ab.

  --to ZIEL        ein Gerätename, ein Gerätecode wie #472 oder eine Adresse wie
                   192.168.1.20 oder 192.168.1.20:45679 (dann ohne Suche);
                   mehrfach angeben, um an mehrere Geräte zu senden
  --wait SEKUNDEN  wie lange auf jedes Gerät als empfangsbereit gewartet wird
                   (Vorgabe 10)

Exit-Codes: 0 jede Datei ist auf jedem Gerät angekommen; 1 eine Sendung ist
fehlgeschlagen, wurde abgelehnt oder abgebrochen (die anderen liefen trotzdem zu
Ende); 2 falscher Aufruf, ein Gerät doppelt genannt oder nichts zu senden; 3 ein
Ziel nicht gefunden (nichts wurde gesendet).
</translation>
    </message>
    <message>
        <source>Usage: wendrift-cli [global options] doctor [ADDRESS] [--wait SECONDS]

Looks for devices for a while, then tells in one line each: the networks used
and those left out, whether both ports are open, whether this device&apos;s own
beacon comes back on each network, the devices heard and where, and whether a
firewall lets the ports in. Given an IPv4 ADDRESS, also whether a Wendrift
answers there. Lines start with ok, PROBLEM or note.

  --wait SECONDS  how long to listen (default 3)

Exit codes: 0 no problem found; 1 a problem found; 2 bad usage.
</source>
        <translation>Aufruf: wendrift-cli [globale Optionen] doctor [ADRESSE] [--wait SEKUNDEN]

Sucht eine Weile nach Geräten und sagt dann in je einer Zeile: welche Netzwerke
genutzt und welche ausgelassen werden, ob beide Ports offen sind, ob das eigene
Signal dieses Geräts in jedem Netzwerk zurückkommt, welche Geräte wo gehört wurden
und ob eine Firewall die Ports hereinlässt. Mit einer IPv4-ADRESSE auch, ob dort
ein Wendrift antwortet. Die Zeilen beginnen mit ok, PROBLEM oder Hinweis.

  --wait SEKUNDEN  wie lange gelauscht wird (Vorgabe 3)

Exit-Codes: 0 kein Problem gefunden; 1 ein Problem gefunden; 2 falscher Aufruf.
</translation>
    </message>
    <message>
        <source>Usage: wendrift-cli [global options] history [--json]

Prints the stored transfer history, newest first.

  --json          one record per line, as stored
</source>
        <translation>Aufruf: wendrift-cli [globale Optionen] history [--json]

Gibt den gespeicherten Übertragungsverlauf aus, den neuesten Eintrag zuerst.

  --json          ein Eintrag je Zeile, wie gespeichert
</translation>
    </message>
    <message>
        <source>--config-dir needs a folder</source>
        <translation>--config-dir braucht einen Ordner</translation>
    </message>
    <message>
        <source>--name needs a name of 1 to %1 characters</source>
        <translation>--name braucht einen Namen mit 1 bis %1 Zeichen</translation>
    </message>
    <message>
        <source>--port needs a port number from 0 to 65535, not &apos;%1&apos;</source>
        <translation>--port braucht eine Portnummer von 0 bis 65535, nicht &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--wait needs a number of seconds from 0 to %1, not &apos;%2&apos;</source>
        <translation>--wait braucht eine Anzahl Sekunden von 0 bis %1, nicht &apos;%2&apos;</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>give one of --trust, --block, --ask and --forget, once</source>
        <translation>gib genau eine der Optionen --trust, --block, --ask und --forget an, einmal</translation>
    </message>
    <message>
        <source>--%1 needs a device id, as &apos;devices --json&apos; prints it</source>
        <translation>--%1 braucht eine Gerätekennung, wie &apos;devices --json&apos; sie ausgibt</translation>
    </message>
    <message>
        <source>--into needs a folder</source>
        <translation>--into braucht einen Ordner</translation>
    </message>
    <message>
        <source>choose one of --ask, --accept-all and --decline-all</source>
        <translation>wähle eine der Optionen --ask, --accept-all und --decline-all</translation>
    </message>
    <message>
        <source>--accept-from needs a device name, a code such as #472 or an id</source>
        <translation>--accept-from braucht einen Gerätenamen, einen Code wie #472 oder eine Kennung</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a device code: codes are # and three digits, #100 to #999</source>
        <translation>&apos;%1&apos; ist kein Gerätecode: Codes sind # und drei Ziffern, #100 bis #999</translation>
    </message>
    <message>
        <source>send needs at least one file or folder</source>
        <translation>send braucht mindestens eine Datei oder einen Ordner</translation>
    </message>
    <message>
        <source>send needs --to TARGET: a device name, a code such as #472 or an address</source>
        <translation>send braucht --to ZIEL: einen Gerätenamen, einen Code wie #472 oder eine Adresse</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no IPv4 address such as 192.168.1.20</source>
        <translation>&apos;%1&apos; ist keine IPv4-Adresse wie 192.168.1.20</translation>
    </message>
    <message>
        <source>a command is missing: devices, receive, send, history or doctor</source>
        <translation>ein Befehl fehlt: devices, receive, send, history oder doctor</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;: use devices, receive, send, history or doctor</source>
        <translation>unbekannter Befehl &apos;%1&apos;: verwende devices, receive, send, history oder doctor</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>CODE</source>
        <translation>CODE</translation>
    </message>
    <message>
        <source>ADDRESS</source>
        <translation>ADRESSE</translation>
    </message>
    <message>
        <source>PLATFORM</source>
        <translation>PLATTFORM</translation>
    </message>
    <message>
        <source>RECEIVING</source>
        <translation>EMPFANGSBEREIT</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>wendrift-cli: no device %1 is kept</source>
        <translation>wendrift-cli: kein Gerät %1 gespeichert</translation>
    </message>
    <message>
        <source>Forgot %1.</source>
        <translation>%1 vergessen.</translation>
    </message>
    <message>
        <source>Requests from %1 are accepted automatically, up to %2.</source>
        <translation>Anfragen von %1 werden automatisch angenommen, bis %2.</translation>
    </message>
    <message>
        <source>Requests from %1 are declined.</source>
        <translation>Anfragen von %1 werden abgelehnt.</translation>
    </message>
    <message>
        <source>Requests from %1 are asked about.</source>
        <translation>Bei Anfragen von %1 wird gefragt.</translation>
    </message>
    <message>
        <source>wendrift-cli: no usable network: discovery needs an interface with a LAN address</source>
        <translation>wendrift-cli: kein nutzbares Netzwerk: die Suche braucht eine Schnittstelle mit einer LAN-Adresse</translation>
    </message>
    <message>
        <source>No devices found.</source>
        <translation>Keine Geräte gefunden.</translation>
    </message>
    <message>
        <source>ok: %1</source>
        <translation>ok: %1</translation>
    </message>
    <message>
        <source>PROBLEM: %1</source>
        <translation>PROBLEM: %1</translation>
    </message>
    <message>
        <source>note: %1</source>
        <translation>Hinweis: %1</translation>
    </message>
    <message>
        <source>no such file or folder: %1</source>
        <translation>Datei oder Ordner nicht vorhanden: %1</translation>
    </message>
    <message>
        <source>in folder %1, %2; sending the rest</source>
        <translation>im Ordner %1: %2; der Rest wird gesendet</translation>
    </message>
    <message>
        <source>folder %1 holds no files</source>
        <translation>Ordner %1 enthält keine Dateien</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>not a regular file or folder: %1</source>
        <translation>keine reguläre Datei und kein Ordner: %1</translation>
    </message>
    <message>
        <source>sent</source>
        <translation>gesendet</translation>
    </message>
    <message>
        <source>received</source>
        <translation>empfangen</translation>
    </message>
    <message>
        <source>pending</source>
        <extracomment>A history line&apos;s status column. The English words are the status&apos;s own names.</extracomment>
        <translation>wartend</translation>
    </message>
    <message>
        <source>inProgress</source>
        <translation>läuft</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>fertig</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>to %1</source>
        <translation>an %1</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>von %1</translation>
    </message>
    <message numerus="yes">
        <source>wendrift-cli: skipped %n entry(s) in the history that could not be read</source>
        <translation>
            <numerusform>wendrift-cli: %Ln Eintrag im Verlauf übersprungen, der nicht gelesen werden konnte</numerusform>
            <numerusform>wendrift-cli: %Ln Einträge im Verlauf übersprungen, die nicht gelesen werden konnten</numerusform>
        </translation>
    </message>
    <message>
        <source>No transfers yet.</source>
        <translation>Noch keine Übertragungen.</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>cannot write into the folder %1</source>
        <translation>in den Ordner %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the config folder %1 is not a folder</source>
        <translation>der Einstellungsordner %1 ist kein Ordner</translation>
    </message>
    <message>
        <source>cannot store the device identity: %1</source>
        <translation>die Gerätekennung kann nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>cannot listen for transfers on TCP port %1: %2</source>
        <translation>auf TCP-Port %1 kann nicht auf Übertragungen gewartet werden: %2</translation>
    </message>
    <message>
        <source>cannot start discovery on UDP port %1: %2</source>
        <translation>die Suche auf UDP-Port %1 kann nicht starten: %2</translation>
    </message>
    <message>
        <source>Try &apos;wendrift-cli %1--help&apos;.</source>
        <translation>Siehe &apos;wendrift-cli %1--help&apos;.</translation>
    </message>
    <message>
        <source>wendrift-cli: interrupted again, leaving at once</source>
        <translation>wendrift-cli: erneut unterbrochen, sofortiges Ende</translation>
    </message>
    <message>
        <source>Waiting for the receiver to accept…</source>
        <translation>Warte darauf, dass der Empfänger annimmt…</translation>
    </message>
    <message>
        <source>%1  %2  ETA %3</source>
        <extracomment>The progress line&apos;s figures: percent, speed, time left.</extracomment>
        <translation>%1  %2  noch %3</translation>
    </message>
    <message>
        <source>file %1/%2</source>
        <translation>Datei %1/%2</translation>
    </message>
    <message>
        <source>%1, %2 of %3 (%4)</source>
        <extracomment>The progress line&apos;s whole transfer: &quot;file 1/4, 77.16 MB of 405.79 MB (19%)&quot;.</extracomment>
        <translation>%1, %2 von %3 (%4)</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n file(s) (%1) to %2.</source>
        <translation>
            <numerusform>%Ln Datei (%1) an %2 gesendet.</numerusform>
            <numerusform>%Ln Dateien (%1) an %2 gesendet.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Received %n file(s) (%1) from %2.</source>
        <translation>
            <numerusform>%Ln Datei (%1) von %2 empfangen.</numerusform>
            <numerusform>%Ln Dateien (%1) von %2 empfangen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Send cancelled.</source>
        <translation>Senden abgebrochen.</translation>
    </message>
    <message>
        <source>Receive cancelled.</source>
        <translation>Empfangen abgebrochen.</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n arrived.</source>
        <translation>
            <numerusform>%L1 von %Ln angekommen.</numerusform>
            <numerusform>%L1 von %Ln angekommen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Incoming File</source>
        <translation>Eingehende Datei</translation>
    </message>
    <message numerus="yes">
        <source>Incoming Files (%n)</source>
        <translation>
            <numerusform>Eingehende Dateien (%Ln)</numerusform>
            <numerusform>Eingehende Dateien (%Ln)</numerusform>
        </translation>
    </message>
    <message>
        <source>  From: %1</source>
        <translation>  Von: %1</translation>
    </message>
    <message numerus="yes">
        <source>  Total: %n file(s)  ·  %1</source>
        <translation>
            <numerusform>  Gesamt: %Ln Datei  ·  %1</numerusform>
            <numerusform>  Gesamt: %Ln Dateien  ·  %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>    … and %n more file(s)</source>
        <translation>
            <numerusform>    … und %Ln weitere Datei</numerusform>
            <numerusform>    … und %Ln weitere Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>Do you want to receive this file?</source>
        <translation>Möchtest du diese Datei empfangen?</translation>
    </message>
    <message>
        <source>Do you want to receive these files?</source>
        <translation>Möchtest du diese Dateien empfangen?</translation>
    </message>
    <message>
        <source>y</source>
        <extracomment>The short and the long &quot;yes&quot; to the question &quot;[y/N]&quot;, as the user types them.</extracomment>
        <translation>j</translation>
    </message>
    <message>
        <source>Receiving as %1 (%2) on %3:%4, saving into %5. Ctrl-C stops.</source>
        <translation>Empfange als %1 (%2) auf %3:%4, speichere in %5. Strg-C beendet.</translation>
    </message>
    <message>
        <source>wendrift-cli: no usable network: other devices cannot discover this one, only send to its address</source>
        <translation>wendrift-cli: kein nutzbares Netzwerk: andere Geräte können dieses nicht finden, nur an seine Adresse senden</translation>
    </message>
    <message>
        <source>wendrift-cli: no terminal to ask on, so requests of devices that are not trusted will be declined; use --accept-all, --decline-all, --accept-from or --ask</source>
        <translation>wendrift-cli: kein Terminal zum Fragen, daher werden Anfragen nicht vertrauter Geräte abgelehnt; verwende --accept-all, --decline-all, --accept-from oder --ask</translation>
    </message>
    <message>
        <source>Declined a request from %1: another request is under way.</source>
        <translation>Anfrage von %1 abgelehnt: Eine andere Anfrage läuft bereits.</translation>
    </message>
    <message>
        <source>The sender left before an answer.</source>
        <translation>Der Sender ist vor einer Antwort gegangen.</translation>
    </message>
    <message>
        <source>Accepted automatically: the device is trusted.</source>
        <translation>Automatisch angenommen: Das Gerät ist vertraut.</translation>
    </message>
    <message>
        <source>No terminal to ask on.</source>
        <translation>Kein Terminal zum Fragen.</translation>
    </message>
    <message>
        <source>%1 [y/N] </source>
        <extracomment>%1 is the question; y and N are the answers &quot;yes&quot; and &quot;no&quot; in the language.</extracomment>
        <translation>%1 [j/N] </translation>
    </message>
    <message>
        <source>Accepted.</source>
        <translation>Angenommen.</translation>
    </message>
    <message>
        <source>Declined.</source>
        <translation>Abgelehnt.</translation>
    </message>
    <message>
        <source>Standard input is closed, so there is no answer.</source>
        <translation>Die Standardeingabe ist geschlossen, daher gibt es keine Antwort.</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Wird abgebrochen…</translation>
    </message>
    <message>
        <source>wendrift-cli: no usable network to find %1 on; an address such as 192.168.1.20 needs no discovery</source>
        <translation>wendrift-cli: kein nutzbares Netzwerk, um %1 zu finden; eine Adresse wie 192.168.1.20 braucht keine Suche</translation>
    </message>
    <message>
        <source>Looking for %1…</source>
        <translation>Suche %1…</translation>
    </message>
    <message>
        <source>%1 names several devices: %2; give the address instead</source>
        <translation>%1 bezeichnet mehrere Geräte: %2; gib stattdessen die Adresse an</translation>
    </message>
    <message>
        <source>%1 is not in receiving mode</source>
        <translation>%1 ist nicht empfangsbereit</translation>
    </message>
    <message>
        <source>no device %1 found on the network</source>
        <translation>kein Gerät %1 im Netzwerk gefunden</translation>
    </message>
    <message>
        <source>%1 is named more than once</source>
        <translation>%1 ist mehrfach angegeben</translation>
    </message>
    <message numerus="yes">
        <source>Sending %n file(s) (%1) to %2</source>
        <translation>
            <numerusform>Sende %Ln Datei (%1) an %2</numerusform>
            <numerusform>Sende %Ln Dateien (%1) an %2</numerusform>
        </translation>
    </message>
    <message>
        <source>--to needs a device name, a code such as #472 or an address</source>
        <translation>--to braucht einen Gerätenamen, einen Code wie #472 oder eine Adresse</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an IPv4 address</source>
        <translation>&apos;%1&apos; ist keine IPv4-Adresse</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a port: use 1 to 65535</source>
        <translation>&apos;%1&apos; ist kein Port: verwende 1 bis 65535</translation>
    </message>
</context>
<context>
    <name>DeviceCheck</name>
    <message>
        <source>Checking…</source>
        <translation>Wird geprüft…</translation>
    </message>
    <message>
        <source>Check this device</source>
        <translation>Dieses Gerät prüfen</translation>
    </message>
    <message>
        <source>%1 (%2) by unicast</source>
        <translation>%1 (%2) per Unicast</translation>
    </message>
    <message>
        <source>%1 (%2) on %3</source>
        <translation>%1 (%2) auf %3</translation>
    </message>
    <message>
        <source>Looks for devices on %1 as %2 (network %3).</source>
        <translation>Sucht Geräte auf %1 als %2 (Netzwerk %3).</translation>
    </message>
    <message>
        <source>Leaves out %1 (%2): %3.</source>
        <translation>Lässt %1 (%2) aus: %3.</translation>
    </message>
    <message>
        <source>No network to look for devices on: connect this device to a Wi-Fi or wired network.</source>
        <translation>Kein Netzwerk, in dem Geräte gesucht werden können: Verbinde dieses Gerät mit einem WLAN oder kabelgebundenen Netzwerk.</translation>
    </message>
    <message>
        <source>Listens for other devices on UDP port %1.</source>
        <translation>Lauscht auf UDP-Port %1 nach anderen Geräten.</translation>
    </message>
    <message>
        <source>UDP port %1 could not be opened, so no other device can be heard.</source>
        <translation>UDP-Port %1 konnte nicht geöffnet werden, daher ist kein anderes Gerät zu hören.</translation>
    </message>
    <message>
        <source>TCP port %1 is open for incoming files.</source>
        <translation>TCP-Port %1 ist für eingehende Dateien offen.</translation>
    </message>
    <message>
        <source>Nothing listens on TCP port %1: files arrive only while Wendrift is open or wendrift-cli receive runs.</source>
        <translation>Auf TCP-Port %1 lauscht nichts: Dateien kommen nur an, solange Wendrift offen ist oder wendrift-cli receive läuft.</translation>
    </message>
    <message>
        <source>This device&apos;s own beacon comes back on %1.</source>
        <translation>Das eigene Signal dieses Geräts kommt auf %1 zurück.</translation>
    </message>
    <message>
        <source>This device&apos;s own beacon did not come back on %1: something here drops broadcast.</source>
        <translation>Das eigene Signal dieses Geräts kam auf %1 nicht zurück: Etwas hier verwirft Broadcasts.</translation>
    </message>
    <message>
        <source>Heard %1.</source>
        <translation>%1 gehört.</translation>
    </message>
    <message numerus="yes">
        <source>No other device was heard in %n second(s): is Wendrift open on the other device, on the same network?</source>
        <translation>
            <numerusform>In %Ln Sekunde wurde kein anderes Gerät gehört: Ist Wendrift auf dem anderen Gerät offen, im selben Netzwerk?</numerusform>
            <numerusform>In %Ln Sekunden wurde kein anderes Gerät gehört: Ist Wendrift auf dem anderen Gerät offen, im selben Netzwerk?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>no answer within %n second(s)</source>
        <translation>
            <numerusform>keine Antwort binnen %Ln Sekunde</numerusform>
            <numerusform>keine Antwort binnen %Ln Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 on TCP port %2</source>
        <translation>%1 auf TCP-Port %2</translation>
    </message>
    <message>
        <source>Nothing answers at %1 (%2).</source>
        <translation>Unter %1 antwortet nichts (%2).</translation>
    </message>
    <message>
        <source>Wendrift answers at %1: heard %2.</source>
        <translation>Wendrift antwortet unter %1: %2 gehört.</translation>
    </message>
    <message>
        <source>A program answers at %1, but no Wendrift beacon came from there.</source>
        <translation>Unter %1 antwortet ein Programm, aber von dort kam kein Wendrift-Signal.</translation>
    </message>
</context>
<context>
    <name>DeviceNameCard</name>
    <message>
        <source>Device Name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Device Name: %1</source>
        <translation>Gerätename: %1</translation>
    </message>
    <message>
        <source>Enter device name</source>
        <translation>Gerätenamen eingeben</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Save device name</source>
        <translation>Gerätenamen speichern</translation>
    </message>
    <message>
        <source>Edit device name</source>
        <translation>Gerätenamen bearbeiten</translation>
    </message>
</context>
<context>
    <name>DeviceSendSection</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel the send to %1</source>
        <translation>Senden an %1 abbrechen</translation>
    </message>
</context>
<context>
    <name>DeviceTile</name>
    <message>
        <source>%1, %2, blocked</source>
        <translation>%1, %2, gesperrt</translation>
    </message>
    <message>
        <source>Space checks it to send to several devices</source>
        <translation>Leertaste markiert es, um an mehrere Geräte zu senden</translation>
    </message>
    <message>
        <source>Blocked</source>
        <translation>Gesperrt</translation>
    </message>
</context>
<context>
    <name>DevicesSection</name>
    <message>
        <source>A device is known by the id it announces, which anyone on your network can copy: accepting automatically is a convenience, not a safeguard.</source>
        <translation>Ein Gerät wird an der Kennung erkannt, die es ankündigt, und die kann jeder in deinem Netzwerk kopieren: Automatisches Annehmen ist eine Erleichterung, kein Schutz.</translation>
    </message>
    <message>
        <source>Accept automatically up to</source>
        <translation>Automatisch annehmen bis</translation>
    </message>
    <message>
        <source>No devices seen yet. A device appears here once this one hears it on the network.</source>
        <translation>Noch keine Geräte gesehen. Ein Gerät erscheint hier, sobald dieses es im Netzwerk hört.</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>Fragen</translation>
    </message>
    <message>
        <source>Accept automatically</source>
        <translation>Automatisch annehmen</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Sperren</translation>
    </message>
    <message>
        <source>Requests from %1, %2</source>
        <translation>Anfragen von %1, %2</translation>
    </message>
    <message>
        <source>Forget %1</source>
        <translation>%1 vergessen</translation>
    </message>
</context>
<context>
    <name>DialogPickers</name>
    <message>
        <source>Select files to send</source>
        <translation>Dateien zum Senden auswählen</translation>
    </message>
    <message>
        <source>Select a folder</source>
        <translation>Ordner auswählen</translation>
    </message>
</context>
<context>
    <name>DoneButton</name>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>DragDropOverlay</name>
    <message>
        <source>Drop files to send</source>
        <translation>Dateien zum Senden ablegen</translation>
    </message>
    <message>
        <source>Release to send</source>
        <translation>Loslassen zum Senden</translation>
    </message>
    <message>
        <source>Folders supported</source>
        <translation>Ordner werden unterstützt</translation>
    </message>
</context>
<context>
    <name>EmptyFileZone</name>
    <message>
        <source>Drop files here</source>
        <translation>Dateien hier ablegen</translation>
    </message>
    <message>
        <source>Tap to select files</source>
        <translation>Tippen, um Dateien auszuwählen</translation>
    </message>
    <message>
        <source>Release to add</source>
        <translation>Loslassen zum Hinzufügen</translation>
    </message>
    <message>
        <source>Tap or drag &amp; drop files here</source>
        <translation>Tippen oder Dateien hierher ziehen</translation>
    </message>
</context>
<context>
    <name>EmptyHistory</name>
    <message>
        <source>No transfers yet</source>
        <translation>Noch keine Übertragungen</translation>
    </message>
    <message>
        <source>Completed transfers will appear here.</source>
        <translation>Abgeschlossene Übertragungen erscheinen hier.</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>Add More</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove selected</source>
        <translation>Auswahl entfernen</translation>
    </message>
    <message>
        <source>Files to send</source>
        <translation>Zu sendende Dateien</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
</context>
<context>
    <name>FirewallCheck</name>
    <message>
        <source>The firewall (%1) blocks %2: %3.</source>
        <translation>Die Firewall (%1) blockiert %2: %3.</translation>
    </message>
    <message>
        <source>The firewall (%1) drops %2: %3.</source>
        <translation>Die Firewall (%1) verwirft %2: %3.</translation>
    </message>
    <message>
        <source>%1 port %2</source>
        <extracomment>A port as the lines name it: &quot;UDP port 45678&quot;.</extracomment>
        <translation>%1-Port %2</translation>
    </message>
    <message>
        <source>other devices cannot see this one</source>
        <translation>andere Geräte können dieses nicht sehen</translation>
    </message>
    <message>
        <source>other devices cannot send files to this one</source>
        <translation>andere Geräte können diesem keine Dateien senden</translation>
    </message>
    <message>
        <source>The firewall (%1) lets %2 in.</source>
        <translation>Die Firewall (%1) lässt %2 herein.</translation>
    </message>
    <message>
        <source>To open it, run: %1</source>
        <translation>Zum Öffnen ausführen: %1</translation>
    </message>
    <message>
        <source>Could not tell whether the firewall (%1) lets %2 in.</source>
        <translation>Es ließ sich nicht feststellen, ob die Firewall (%1) %2 hereinlässt.</translation>
    </message>
    <message>
        <source>If %1, run: %2</source>
        <translation>Falls %1, ausführen: %2</translation>
    </message>
    <message>
        <source>The firewall (ufw) is on, but its rules could not be read without administrator rights. If other devices cannot see this one or send files to it, run: %1</source>
        <translation>Die Firewall (ufw) ist an, aber ihre Regeln lassen sich ohne Administratorrechte nicht lesen. Falls andere Geräte dieses nicht sehen oder ihm keine Dateien senden können, ausführen: %1</translation>
    </message>
    <message>
        <source>Could not read the firewall rules (nftables), so it is not known whether they let %1 and %2 in; reading them needs administrator rights.</source>
        <translation>Die Firewall-Regeln (nftables) ließen sich nicht lesen, daher ist unbekannt, ob sie %1 und %2 hereinlassen; zum Lesen braucht es Administratorrechte.</translation>
    </message>
    <message>
        <source>No firewall is active on this device.</source>
        <translation>Auf diesem Gerät ist keine Firewall aktiv.</translation>
    </message>
</context>
<context>
    <name>Format</name>
    <message>
        <source>%1 B</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 B/s</source>
        <translation>%1 B/s</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>%1 KB/s</source>
        <translation>%1 KB/s</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) could not be read</source>
        <translation>
            <numerusform>%Ln Element konnte nicht gelesen werden</numerusform>
            <numerusform>%Ln Elemente konnten nicht gelesen werden</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FreeSpace</name>
    <message>
        <source>Not enough free space: %1 needed, %2 free</source>
        <translation>Nicht genug freier Speicherplatz: %1 benötigt, %2 frei</translation>
    </message>
</context>
<context>
    <name>HistoryRow</name>
    <message>
        <source>from:  </source>
        <translation>von:  </translation>
    </message>
    <message>
        <source>to:  </source>
        <translation>an:  </translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove %1, received from %2, %3</source>
        <translation>%1 entfernen, empfangen von %2, %3</translation>
    </message>
    <message>
        <source>Remove %1, sent to %2, %3</source>
        <translation>%1 entfernen, gesendet an %2, %3</translation>
    </message>
</context>
<context>
    <name>HistoryScreen</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>Transfer history</source>
        <translation>Übertragungsverlauf</translation>
    </message>
    <message>
        <source>Clear all history?</source>
        <translation>Gesamten Verlauf löschen?</translation>
    </message>
    <message>
        <source>This will remove all transfer records. This cannot be undone.</source>
        <translation>Dies entfernt alle Übertragungseinträge. Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <source>Wendrift needs a graphical display, and neither DISPLAY nor WAYLAND_DISPLAY is set.
On a machine without one, use wendrift-cli.
</source>
        <translation>Wendrift braucht eine grafische Anzeige, und weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.
Auf einem Rechner ohne Anzeige verwende wendrift-cli.
</translation>
    </message>
    <message>
        <source>Wendrift is already running with this config folder, but did not take the files.
</source>
        <translation>Wendrift läuft bereits mit diesem Einstellungsordner, hat die Dateien aber nicht angenommen.
</translation>
    </message>
    <message>
        <source>Wendrift could not start: %1
</source>
        <translation>Wendrift konnte nicht starten: %1
</translation>
    </message>
</context>
<context>
    <name>NetworkDiscoveryCard</name>
    <message>
        <source>Network Discovery</source>
        <translation>Netzwerksuche</translation>
    </message>
    <message>
        <source>Restart the discovery service to refresh your network connection and find nearby devices.</source>
        <translation>Starte den Suchdienst neu, um deine Netzwerkverbindung aufzufrischen und Geräte in der Nähe zu finden.</translation>
    </message>
    <message>
        <source>Restarting Discovery...</source>
        <translation>Suche wird neu gestartet...</translation>
    </message>
    <message>
        <source>Restart Discovery Server</source>
        <translation>Suchdienst neu starten</translation>
    </message>
</context>
<context>
    <name>NetworkLinks</name>
    <message>
        <source>a link-local address, given when no network answered</source>
        <translation>eine link-lokale Adresse, vergeben, wenn kein Netzwerk antwortete</translation>
    </message>
    <message>
        <source>it cannot broadcast (a point-to-point link)</source>
        <translation>sie kann nicht broadcasten (eine Punkt-zu-Punkt-Verbindung)</translation>
    </message>
    <message>
        <source>a tunnel, VPN or virtual machine adapter</source>
        <translation>ein Tunnel-, VPN- oder VM-Adapter</translation>
    </message>
    <message>
        <source>a container or virtual machine bridge, or a VPN tunnel, beside a real network</source>
        <translation>eine Container- oder VM-Bridge oder ein VPN-Tunnel neben einem echten Netzwerk</translation>
    </message>
    <message>
        <source>its network is reached through another address already</source>
        <translation>ihr Netzwerk wird bereits über eine andere Adresse erreicht</translation>
    </message>
</context>
<context>
    <name>OnboardingButton</name>
    <message>
        <source>Get Started</source>
        <translation>Los geht&apos;s</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>OnboardingIndicator</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
</context>
<context>
    <name>OnboardingScreen</name>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Share Anything,
Instantly</source>
        <translation>Alles teilen,
sofort</translation>
    </message>
    <message>
        <source>Send any file — photos, documents, videos — to nearby devices with a single tap. No cables. No accounts.</source>
        <translation>Sende jede Datei – Fotos, Dokumente, Videos – mit einem Tipp an Geräte in der Nähe. Keine Kabel. Keine Konten.</translation>
    </message>
    <message>
        <source>Auto-Discover
Nearby Devices</source>
        <translation>Geräte in der Nähe
automatisch finden</translation>
    </message>
    <message>
        <source>Wendrift automatically finds all devices on the same Wi-Fi network. Just open the app and they appear.</source>
        <translation>Wendrift findet automatisch alle Geräte im selben WLAN. Einfach die App öffnen, und sie erscheinen.</translation>
    </message>
    <message>
        <source>Fast, Private
&amp; Offline</source>
        <translation>Schnell, privat
&amp; offline</translation>
    </message>
    <message>
        <source>Transfers happen directly between devices over TCP — no internet required, no data ever leaves your network.</source>
        <translation>Übertragungen laufen direkt zwischen Geräten über TCP – kein Internet nötig, keine Daten verlassen je dein Netzwerk.</translation>
    </message>
</context>
<context>
    <name>PendingFilesBanner</name>
    <message>
        <source>Scanning dropped files…</source>
        <translation>Abgelegte Dateien werden durchsucht…</translation>
    </message>
    <message>
        <source>Discard the waiting files</source>
        <translation>Die wartenden Dateien verwerfen</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>&quot;LTR&quot; for a language written left to right, &quot;RTL&quot; for one written right to left.</extracomment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>ReceivePlaceholder</name>
    <message>
        <source>Waiting for files…</source>
        <translation>Warte auf Dateien…</translation>
    </message>
    <message>
        <source>Accept a transfer request to see it here.</source>
        <translation>Nimm eine Übertragungsanfrage an, um sie hier zu sehen.</translation>
    </message>
</context>
<context>
    <name>ReceiveScreen</name>
    <message>
        <source>Files from %1</source>
        <translation>Dateien von %1</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Received files</source>
        <translation>Empfangene Dateien</translation>
    </message>
    <message>
        <source>From: %1</source>
        <translation>Von: %1</translation>
    </message>
    <message>
        <source>Cancel Transfer</source>
        <translation>Übertragung abbrechen</translation>
    </message>
    <message>
        <source>Cancel Transfer?</source>
        <translation>Übertragung abbrechen?</translation>
    </message>
    <message>
        <source>The partially received file will be deleted.</source>
        <translation>Die teilweise empfangene Datei wird gelöscht.</translation>
    </message>
    <message>
        <source>Continue Receiving</source>
        <translation>Weiter empfangen</translation>
    </message>
</context>
<context>
    <name>ReceiveTab</name>
    <message>
        <source>Incoming Files</source>
        <translation>Eingehende Dateien</translation>
    </message>
    <message>
        <source>Your code %1</source>
        <translation>Dein Code %1</translation>
    </message>
    <message>
        <source>Your code</source>
        <translation>Dein Code</translation>
    </message>
    <message>
        <source>Incoming transfers</source>
        <translation>Eingehende Übertragungen</translation>
    </message>
</context>
<context>
    <name>SaveLocationCard</name>
    <message>
        <source>Current Saved Location</source>
        <translation>Aktueller Speicherort</translation>
    </message>
    <message>
        <source>Current Saved Location: %1</source>
        <translation>Aktueller Speicherort: %1</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Im Dateimanager zeigen</translation>
    </message>
</context>
<context>
    <name>SendScreen</name>
    <message numerus="yes">
        <source>Send to %n devices</source>
        <translation>
            <numerusform>An %Ln Gerät senden</numerusform>
            <numerusform>An %Ln Geräte senden</numerusform>
        </translation>
    </message>
    <message>
        <source>Send to %1</source>
        <translation>An %1 senden</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Select files</source>
        <translation>Dateien auswählen</translation>
    </message>
    <message>
        <source>Files being sent</source>
        <translation>Dateien, die gesendet werden</translation>
    </message>
    <message>
        <source>Devices being sent to</source>
        <translation>Geräte, an die gesendet wird</translation>
    </message>
    <message>
        <source>Cancel Transfer?</source>
        <translation>Übertragung abbrechen?</translation>
    </message>
    <message>
        <source>The transfer will be stopped immediately and any partial file on the receiver will be deleted.</source>
        <translation>Die Übertragung wird sofort beendet, und jede unvollständige Datei beim Empfänger wird gelöscht.</translation>
    </message>
    <message>
        <source>Keep Sending</source>
        <translation>Weiter senden</translation>
    </message>
    <message>
        <source>Cancel Transfer</source>
        <translation>Übertragung abbrechen</translation>
    </message>
</context>
<context>
    <name>SendTab</name>
    <message>
        <source>Nearby Devices</source>
        <translation>Geräte in der Nähe</translation>
    </message>
    <message>
        <source>Can&apos;t find nearby devices?</source>
        <translation>Keine Geräte in der Nähe?</translation>
    </message>
    <message>
        <source>Refresh device list</source>
        <translation>Geräteliste aktualisieren</translation>
    </message>
    <message>
        <source>Nearby devices</source>
        <translation>Geräte in der Nähe</translation>
    </message>
    <message>
        <source>Send to address…</source>
        <translation>An Adresse senden…</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Save Location</source>
        <translation>Speicherort</translation>
    </message>
    <message>
        <source>Change Location</source>
        <translation>Ort ändern</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Keep receiving when the window is closed</source>
        <translation>Weiter empfangen, wenn das Fenster geschlossen ist</translation>
    </message>
    <message>
        <source>Advanced Options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <source>Your IP</source>
        <translation>Deine IP</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>SleepInhibitor</name>
    <message>
        <source>Files are being transferred</source>
        <translation>Dateien werden übertragen</translation>
    </message>
</context>
<context>
    <name>SnackBar</name>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Share files instantly over LAN</source>
        <translation>Dateien sofort über das LAN teilen</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Verbinde…</translation>
    </message>
</context>
<context>
    <name>StartupFailure</name>
    <message>
        <source>Wendrift could not fully start</source>
        <translation>Wendrift konnte nicht vollständig starten</translation>
    </message>
    <message>
        <source>Continue anyway</source>
        <translation>Trotzdem fortfahren</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Stop Background Receiver</source>
        <translation>Hintergrund-Empfänger beenden</translation>
    </message>
</context>
<context>
    <name>TransferCard</name>
    <message>
        <source>From %1 • %2</source>
        <translation>Von %1 • %2</translation>
    </message>
    <message>
        <source>To %1 • %2</source>
        <translation>An %1 • %2</translation>
    </message>
    <message>
        <source>%1  ETA: %2</source>
        <translation>%1  Rest: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Open File %1</source>
        <translation>Datei %1 öffnen</translation>
    </message>
</context>
<context>
    <name>TransferError</name>
    <message>
        <source>Transfer failed. Please try again.</source>
        <translation>Übertragung fehlgeschlagen. Bitte versuche es erneut.</translation>
    </message>
    <message>
        <source>Receiver declined the request.</source>
        <translation>Der Empfänger hat die Anfrage abgelehnt.</translation>
    </message>
    <message>
        <source>The receiver is busy. Try again in a moment.</source>
        <translation>Der Empfänger ist beschäftigt. Versuche es gleich noch einmal.</translation>
    </message>
    <message>
        <source>Receiver is not available.</source>
        <translation>Der Empfänger ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>Connection timed out. Is the receiver online?</source>
        <translation>Zeitüberschreitung der Verbindung. Ist der Empfänger online?</translation>
    </message>
    <message>
        <source>Transfer cancelled.</source>
        <translation>Übertragung abgebrochen.</translation>
    </message>
    <message>
        <source>Sender disconnected or cancelled.</source>
        <translation>Der Sender hat die Verbindung getrennt oder abgebrochen.</translation>
    </message>
    <message>
        <source>The file name cannot be used on this device.</source>
        <translation>Der Dateiname kann auf diesem Gerät nicht verwendet werden.</translation>
    </message>
    <message>
        <source>The file could not be created in the save folder.</source>
        <translation>Die Datei konnte im Speicherordner nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Not enough space in the save folder.</source>
        <translation>Nicht genug Platz im Speicherordner.</translation>
    </message>
    <message>
        <source>The save folder is no longer available.</source>
        <translation>Der Speicherordner ist nicht mehr verfügbar.</translation>
    </message>
</context>
<context>
    <name>TransferItem</name>
    <message>
        <source>%1s</source>
        <extracomment>Time left in seconds, short: &quot;45s&quot;.</extracomment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <extracomment>Time left in hours and minutes, short: &quot;2h 5m&quot;.</extracomment>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1m %2s</source>
        <extracomment>Time left in minutes and seconds, short: &quot;3m 20s&quot;.</extracomment>
        <translation>%1 min %2 s</translation>
    </message>
</context>
<context>
    <name>TroubleshootingDialog</name>
    <message>
        <source>Can&apos;t find nearby devices?</source>
        <translation>Keine Geräte in der Nähe?</translation>
    </message>
    <message>
        <source>If you connected to Wi-Fi after opening Wendrift, the discovery service may need to restart to detect devices on your current network.</source>
        <translation>Hast du dich erst nach dem Start von Wendrift mit dem WLAN verbunden, muss die Suche eventuell neu starten, um Geräte in deinem Netzwerk zu finden.</translation>
    </message>
    <message>
        <source>Make sure both devices are connected to the same Wi-Fi network.</source>
        <translation>Achte darauf, dass beide Geräte mit demselben WLAN verbunden sind.</translation>
    </message>
    <message>
        <source>Ensure Wendrift is open on the other device.</source>
        <translation>Stelle sicher, dass Wendrift auf dem anderen Gerät geöffnet ist.</translation>
    </message>
    <message>
        <source>If devices still aren&apos;t appearing, restart network discovery.</source>
        <translation>Erscheinen weiterhin keine Geräte, starte die Netzwerksuche neu.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Open Network Settings</source>
        <translation>Netzwerk-Einstellungen öffnen</translation>
    </message>
</context>
<context>
    <name>wendrift::AboutController</name>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Pages shipped with Wendrift</source>
        <translation>Mitgelieferte Seiten</translation>
    </message>
    <message>
        <source>Opened in your browser</source>
        <translation>Im Browser geöffnet</translation>
    </message>
    <message>
        <source>The page could not be opened</source>
        <translation>Die Seite konnte nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>wendrift::BackgroundTray</name>
    <message>
        <source>Show Wendrift</source>
        <translation>Wendrift anzeigen</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Empfangen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>wendrift::DeviceCheckController</name>
    <message>
        <source>No problem found.</source>
        <translation>Kein Problem gefunden.</translation>
    </message>
    <message numerus="yes">
        <source>%n problem(s) found.</source>
        <translation>
            <numerusform>%Ln Problem gefunden.</numerusform>
            <numerusform>%Ln Probleme gefunden.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::DevicesController</name>
    <message>
        <source>Trusted devices are accepted automatically up to %1</source>
        <translation>Vertraute Geräte werden automatisch angenommen bis %1</translation>
    </message>
    <message>
        <source>Unnamed device</source>
        <translation>Unbenanntes Gerät</translation>
    </message>
    <message>
        <source>Requests from %1 will be asked about</source>
        <translation>Bei Anfragen von %1 wird gefragt</translation>
    </message>
    <message>
        <source>Requests from %1 will be accepted automatically</source>
        <translation>Anfragen von %1 werden automatisch angenommen</translation>
    </message>
    <message>
        <source>%1 is blocked</source>
        <translation>%1 ist gesperrt</translation>
    </message>
    <message>
        <source>%1 forgotten</source>
        <translation>%1 vergessen</translation>
    </message>
</context>
<context>
    <name>wendrift::FileListModel</name>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%Ln Datei</numerusform>
            <numerusform>%Ln Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>· %n selected</source>
        <translation>
            <numerusform>· %Ln ausgewählt</numerusform>
            <numerusform>· %Ln ausgewählt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) removed</source>
        <translation>
            <numerusform>%Ln Datei entfernt</numerusform>
            <numerusform>%Ln Dateien entfernt</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::HomeController</name>
    <message>
        <source>Receive tab</source>
        <translation>Reiter Empfangen</translation>
    </message>
    <message>
        <source>Send tab</source>
        <translation>Reiter Senden</translation>
    </message>
    <message numerus="yes">
        <source>%n shared file(s) ready — tap a device to send</source>
        <translation>
            <numerusform>%Ln geteilte Datei bereit – tippe auf ein Gerät zum Senden</numerusform>
            <numerusform>%Ln geteilte Dateien bereit – tippe auf ein Gerät zum Senden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file(s) ready — tap a device to send</source>
        <translation>
            <numerusform>%Ln abgelegte Datei bereit – tippe auf ein Gerät zum Senden</numerusform>
            <numerusform>%Ln abgelegte Dateien bereit – tippe auf ein Gerät zum Senden</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 + %2 ready — tap a device to send</source>
        <extracomment>Files handed in and files dropped, both waiting: &quot;2 shared files + 1 dropped file&quot;.</extracomment>
        <translation>%1 + %2 bereit – tippe auf ein Gerät zum Senden</translation>
    </message>
    <message numerus="yes">
        <source>%n shared file(s)</source>
        <translation>
            <numerusform>%Ln geteilte Datei</numerusform>
            <numerusform>%Ln geteilte Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file(s)</source>
        <translation>
            <numerusform>%Ln abgelegte Datei</numerusform>
            <numerusform>%Ln abgelegte Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>A send is already in progress. Cancel it first.</source>
        <translation>Es wird bereits gesendet. Brich das zuerst ab.</translation>
    </message>
    <message>
        <source>A file is being received. Wait for it to complete.</source>
        <translation>Eine Datei wird empfangen. Warte, bis sie fertig ist.</translation>
    </message>
    <message>
        <source>No files found in the dropped items.</source>
        <translation>In den abgelegten Elementen wurden keine Dateien gefunden.</translation>
    </message>
    <message numerus="yes">
        <source>Receiving %n file(s) from %1, a trusted device</source>
        <translation>
            <numerusform>Empfange %Ln Datei von %1, einem vertrauten Gerät</numerusform>
            <numerusform>Empfange %Ln Dateien von %1, einem vertrauten Gerät</numerusform>
        </translation>
    </message>
    <message>
        <source>The request from %1 was withdrawn.</source>
        <translation>Die Anfrage von %1 wurde zurückgezogen.</translation>
    </message>
</context>
<context>
    <name>wendrift::IncomingRequestModel</name>
    <message>
        <source>Incoming File</source>
        <translation>Eingehende Datei</translation>
    </message>
    <message numerus="yes">
        <source>Incoming Files (%n)</source>
        <translation>
            <numerusform>Eingehende Dateien (%Ln)</numerusform>
            <numerusform>Eingehende Dateien (%Ln)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)  ·  %1</source>
        <translation>
            <numerusform>%Ln Datei  ·  %1</numerusform>
            <numerusform>%Ln Dateien  ·  %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Do you want to receive this file?</source>
        <translation>Möchtest du diese Datei empfangen?</translation>
    </message>
    <message>
        <source>Do you want to receive these files?</source>
        <translation>Möchtest du diese Dateien empfangen?</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %Ln weitere</numerusform>
            <numerusform>und %Ln weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::KnownDeviceListModel</name>
    <message>
        <source>Unnamed device</source>
        <translation>Unbenanntes Gerät</translation>
    </message>
    <message>
        <source>Last seen %1</source>
        <translation>Zuletzt gesehen %1</translation>
    </message>
    <message>
        <source>Not seen yet</source>
        <translation>Noch nicht gesehen</translation>
    </message>
</context>
<context>
    <name>wendrift::ReceiveController</name>
    <message>
        <source>Receiving Files</source>
        <translation>Dateien werden empfangen</translation>
    </message>
    <message>
        <source>Transfer Complete</source>
        <translation>Übertragung abgeschlossen</translation>
    </message>
    <message>
        <source>Transfer Interrupted</source>
        <translation>Übertragung unterbrochen</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>Von %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files received</source>
        <translation>
            <numerusform>%L1 von %Ln Datei empfangen</numerusform>
            <numerusform>%L1 von %Ln Dateien empfangen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 / %n files</source>
        <translation>
            <numerusform>%L1 / %Ln Datei</numerusform>
            <numerusform>%L1 / %Ln Dateien</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::RequestNotifier</name>
    <message numerus="yes">
        <source>%1 wants to send %n file(s) (%2)</source>
        <translation>
            <numerusform>%1 möchte %Ln Datei senden (%2)</numerusform>
            <numerusform>%1 möchte %Ln Dateien senden (%2)</numerusform>
        </translation>
    </message>
    <message>
        <source>Incoming File</source>
        <translation>Eingehende Datei</translation>
    </message>
    <message>
        <source>Incoming Files</source>
        <translation>Eingehende Dateien</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
</context>
<context>
    <name>wendrift::SendController</name>
    <message>
        <source>Sending to: %1  ·  %2</source>
        <translation>Senden an: %1  ·  %2</translation>
    </message>
    <message>
        <source>Sending to: %1</source>
        <translation>Senden an: %1</translation>
    </message>
    <message>
        <source>Select files first</source>
        <translation>Erst Dateien auswählen</translation>
    </message>
    <message>
        <source>Send File</source>
        <translation>Datei senden</translation>
    </message>
    <message numerus="yes">
        <source>Send %n Files</source>
        <translation>
            <numerusform>%Ln Datei senden</numerusform>
            <numerusform>%Ln Dateien senden</numerusform>
        </translation>
    </message>
    <message>
        <source>1 file selected</source>
        <translation>1 Datei ausgewählt</translation>
    </message>
    <message numerus="yes">
        <source>%n files selected</source>
        <translation>
            <numerusform>%Ln Datei ausgewählt</numerusform>
            <numerusform>%Ln Dateien ausgewählt</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::SendTabController</name>
    <message>
        <source>Enter an IPv4 address, like 192.168.1.20</source>
        <translation>Gib eine IPv4-Adresse ein, etwa 192.168.1.20</translation>
    </message>
    <message>
        <source>The port must be a number from 1 to 65535</source>
        <translation>Der Port muss eine Zahl von 1 bis 65535 sein</translation>
    </message>
    <message>
        <source>%1 is nearby</source>
        <translation>%1 ist in der Nähe</translation>
    </message>
    <message>
        <source>%1 has left</source>
        <translation>%1 ist gegangen</translation>
    </message>
    <message>
        <source>Send to 1 device</source>
        <translation>An 1 Gerät senden</translation>
    </message>
    <message numerus="yes">
        <source>Send to %n devices</source>
        <translation>
            <numerusform>An %Ln Gerät senden</numerusform>
            <numerusform>An %Ln Geräte senden</numerusform>
        </translation>
    </message>
    <message>
        <source>Restarting…</source>
        <translation>Neustart…</translation>
    </message>
    <message>
        <source>Scanning…</source>
        <translation>Suche…</translation>
    </message>
    <message>
        <source>No devices found</source>
        <translation>Keine Geräte gefunden</translation>
    </message>
    <message>
        <source>No Wi-Fi Connection</source>
        <translation>Keine WLAN-Verbindung</translation>
    </message>
    <message>
        <source>Restarting discovery…</source>
        <translation>Suche wird neu gestartet…</translation>
    </message>
    <message>
        <source>Scanning for devices…</source>
        <translation>Suche nach Geräten…</translation>
    </message>
    <message>
        <source>Connect to a Wi-Fi network to find nearby devices.</source>
        <translation>Verbinde dich mit einem WLAN, um Geräte in der Nähe zu finden.</translation>
    </message>
    <message>
        <source>Rebinding network sockets and searching for devices.</source>
        <translation>Netzwerk-Sockets werden neu gebunden und Geräte gesucht.</translation>
    </message>
    <message>
        <source>Open Wendrift on another device on the same Wi-Fi.</source>
        <translation>Öffne Wendrift auf einem anderen Gerät im selben WLAN.</translation>
    </message>
</context>
<context>
    <name>wendrift::SendTarget</name>
    <message>
        <source>Sending Files</source>
        <translation>Dateien werden gesendet</translation>
    </message>
    <message>
        <source>Transfer Complete</source>
        <translation>Übertragung abgeschlossen</translation>
    </message>
    <message>
        <source>Transfer Interrupted</source>
        <translation>Übertragung unterbrochen</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files sent</source>
        <translation>
            <numerusform>%L1 von %Ln Datei gesendet</numerusform>
            <numerusform>%L1 von %Ln Dateien gesendet</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>wendrift::SettingsController</name>
    <message>
        <source>Dark theme</source>
        <translation>Dunkles Design</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>Helles Design</translation>
    </message>
    <message>
        <source>Closing the window leaves Wendrift in the tray, visible to nearby devices and asking about files as they arrive.</source>
        <translation>Beim Schließen des Fensters bleibt Wendrift im Infobereich, für Geräte in der Nähe sichtbar, und fragt nach Dateien, sobald sie ankommen.</translation>
    </message>
    <message>
        <source>This desktop has no tray to stay in, so Wendrift quits when its window is closed.</source>
        <translation>Dieser Desktop hat keinen Infobereich zum Verbleiben, daher beendet sich Wendrift, wenn sein Fenster geschlossen wird.</translation>
    </message>
    <message>
        <source>Default (%1)</source>
        <translation>Standard (%1)</translation>
    </message>
    <message>
        <source>Default downloads folder</source>
        <translation>Standard-Downloadordner</translation>
    </message>
    <message>
        <source>Files cannot be saved in this folder. Choose another location.</source>
        <translation>In diesem Ordner können keine Dateien gespeichert werden. Wähle einen anderen Ort.</translation>
    </message>
    <message>
        <source>No name given: the device is named %1 again</source>
        <translation>Kein Name angegeben: Das Gerät heißt wieder %1</translation>
    </message>
    <message>
        <source>Device name saved</source>
        <translation>Gerätename gespeichert</translation>
    </message>
    <message>
        <source>Active (%1)</source>
        <translation>Aktiv (%1)</translation>
    </message>
    <message>
        <source>No Connection</source>
        <translation>Keine Verbindung</translation>
    </message>
    <message>
        <source>Discovery restarted successfully</source>
        <translation>Suche erfolgreich neu gestartet</translation>
    </message>
    <message>
        <source>Searching for nearby devices on your current network.</source>
        <translation>Suche nach Geräten in der Nähe in deinem aktuellen Netzwerk.</translation>
    </message>
    <message>
        <source>Couldn&apos;t restart network discovery</source>
        <translation>Netzwerksuche konnte nicht neu gestartet werden</translation>
    </message>
    <message>
        <source>Check network permissions and try again.</source>
        <translation>Prüfe die Netzwerkberechtigungen und versuche es erneut.</translation>
    </message>
    <message>
        <source>No network connection</source>
        <translation>Keine Netzwerkverbindung</translation>
    </message>
    <message>
        <source>Connect to a Wi-Fi network and try again.</source>
        <translation>Verbinde dich mit einem WLAN und versuche es erneut.</translation>
    </message>
</context>
<context>
    <name>wendrift::StartupController</name>
    <message>
        <source>This device cannot receive files: TCP port %1 could not be opened.</source>
        <translation>Dieses Gerät kann keine Dateien empfangen: TCP-Port %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Nearby devices cannot find this device: UDP port %1 could not be opened.</source>
        <translation>Geräte in der Nähe können dieses Gerät nicht finden: UDP-Port %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Wendrift could not start its network services.</source>
        <translation>Wendrift konnte seine Netzwerkdienste nicht starten.</translation>
    </message>
    <message>
        <source>Wendrift&apos;s background receiver is running and holds the ports. Stop it to receive in this window.</source>
        <translation>Der Hintergrund-Empfänger von Wendrift läuft und belegt die Ports. Beende ihn, um in diesem Fenster zu empfangen.</translation>
    </message>
    <message>
        <source>Another program, or another copy of Wendrift, may be using that port.</source>
        <translation>Ein anderes Programm oder eine andere Wendrift-Instanz verwendet diesen Port womöglich.</translation>
    </message>
    <message>
        <source>Another program, or another copy of Wendrift, may be using those ports.</source>
        <translation>Ein anderes Programm oder eine andere Wendrift-Instanz verwendet diese Ports womöglich.</translation>
    </message>
</context>
<context>
    <name>wendrift::TransferListModel</name>
    <message>
        <source>%1. %2.</source>
        <extracomment>What a screen reader says of a finished transfer: &quot;Transfer Complete. 3 of 3 files sent.&quot;</extracomment>
        <translation>%1. %2.</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Wartend</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Abgeschlossen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
</context>
</TS>
