<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <source>Vellumora needs a graphical desktop session, but no X display could be opened (DISPLAY is unset or its server is not reachable).
</source>
        <translation>Vellumora braucht eine grafische Sitzung, aber es ließ sich kein X-Display öffnen (DISPLAY ist nicht gesetzt oder sein Server ist nicht erreichbar).
</translation>
    </message>
    <message>
        <source>Vellumora is not running; there is nothing to quit.
</source>
        <translation>Vellumora läuft nicht; es gibt nichts zu beenden.
</translation>
    </message>
    <message>
        <source>Vellumora did not start</source>
        <translation>Vellumora ist nicht gestartet</translation>
    </message>
    <message>
        <source>Vellumora could not show the lookup panel</source>
        <translation>Vellumora konnte das Nachschlagefenster nicht zeigen</translation>
    </message>
    <message>
        <source>Vellumora could not show or hide the lookup panel</source>
        <translation>Vellumora konnte das Nachschlagefenster weder zeigen noch verbergen</translation>
    </message>
    <message>
        <source>Vellumora could not open the settings</source>
        <translation>Vellumora konnte die Einstellungen nicht öffnen</translation>
    </message>
    <message>
        <source>Vellumora could not look a text up</source>
        <translation>Vellumora konnte den Text nicht nachschlagen</translation>
    </message>
    <message>
        <source>Vellumora could not be asked to quit</source>
        <translation>Vellumora ließ sich nicht zum Beenden auffordern</translation>
    </message>
    <message>
        <source>Vellumora could not open the word list</source>
        <translation>Vellumora konnte die Wortliste nicht öffnen</translation>
    </message>
    <message>
        <source>Vellumora History</source>
        <translation>Vellumora-Verlauf</translation>
    </message>
</context>
<context>
    <name>ApplicationInfo</name>
    <message>
        <source>en</source>
        <comment>The code of the language of this translation</comment>
        <translation>de</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>--print needs a word to look up</source>
        <translation>--print braucht ein Wort zum Nachschlagen</translation>
    </message>
    <message>
        <source>--lookup needs the text to look up</source>
        <translation>--lookup braucht den Text zum Nachschlagen</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 ist zweimal angegeben</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be combined</source>
        <translation>%1 und %2 lassen sich nicht kombinieren</translation>
    </message>
    <message>
        <source>the text to look up is longer than %1 bytes</source>
        <translation>der nachzuschlagende Text ist länger als %1 Byte</translation>
    </message>
    <message>
        <source>the text to look up is not valid UTF-8</source>
        <translation>der nachzuschlagende Text ist kein gültiges UTF-8</translation>
    </message>
    <message>
        <source>the text to look up holds a control character</source>
        <translation>der nachzuschlagende Text enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <source>Usage: vellumora [OPTION]
       vellumora --print WORD
Look up English and German words in a panel that a global shortcut brings up.
Without an option, starts Vellumora in the background, or shows the lookup panel of
the one already running.

Options:
  --toggle        show the lookup panel, or hide it when it is visible
  --show          show the lookup panel
  --lookup TEXT   show the lookup panel with TEXT looked up; an empty TEXT empties it
  --settings      open the settings
  --word-list     open the word list: the words looked up and starred
  --quit          end the running Vellumora
  --print WORD    look WORD up and print the entries found, without the panel
  -h, --help      print this help and exit
  --version       print the version and exit

--toggle, --show, --lookup, --settings and --word-list start Vellumora first when
it is not running.
Bind &quot;vellumora --toggle&quot; in the desktop&apos;s keyboard settings to bring up the panel
with a shortcut that another program would otherwise take.
--print needs no desktop session and no running Vellumora. It exits with 0 when
entries were found, 1 when none were, 2 on a usage error and 3 when the dictionary
cannot be read.
</source>
        <translation>Aufruf: vellumora [OPTION]
        vellumora --print WORT
Englische und deutsche Wörter in einem Fenster nachschlagen, das ein globales
Tastenkürzel öffnet.
Ohne Option startet Vellumora im Hintergrund oder zeigt das Nachschlagefenster der
bereits laufenden Instanz.

Optionen:
  --toggle        das Nachschlagefenster zeigen, oder verbergen, wenn es sichtbar ist
  --show          das Nachschlagefenster zeigen
  --lookup TEXT   das Nachschlagefenster mit TEXT nachgeschlagen zeigen; ein leerer
                  TEXT leert es
  --settings      die Einstellungen öffnen
  --word-list     die Wortliste öffnen: die nachgeschlagenen und markierten Wörter
  --quit          das laufende Vellumora beenden
  --print WORT    WORT nachschlagen und die gefundenen Einträge ausgeben, ohne Fenster
  -h, --help      diese Hilfe ausgeben und beenden
  --version       die Version ausgeben und beenden

--toggle, --show, --lookup, --settings und --word-list starten Vellumora zuerst,
wenn es nicht läuft.
Legen Sie „vellumora --toggle“ in den Tastatureinstellungen der Arbeitsumgebung auf
ein Tastenkürzel, um das Fenster mit einem Kürzel zu öffnen, das sonst ein anderes
Programm belegen würde.
--print braucht weder eine grafische Sitzung noch ein laufendes Vellumora. Es endet
mit 0, wenn Einträge gefunden wurden, mit 1, wenn keine gefunden wurden, mit 2 bei
einem Aufruffehler und mit 3, wenn das Wörterbuch nicht gelesen werden kann.
</translation>
    </message>
</context>
<context>
    <name>PlatformKeyNames</name>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Forward Delete</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Bild auf</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Bild ab</translation>
    </message>
    <message>
        <source>Left Arrow</source>
        <translation>Pfeil links</translation>
    </message>
    <message>
        <source>Right Arrow</source>
        <translation>Pfeil rechts</translation>
    </message>
    <message>
        <source>Up Arrow</source>
        <translation>Pfeil hoch</translation>
    </message>
    <message>
        <source>Down Arrow</source>
        <translation>Pfeil runter</translation>
    </message>
</context>
<context>
    <name>PrintCommand</name>
    <message>
        <source>No entries for “%1”.
</source>
        <translation>Keine Einträge für „%1“.
</translation>
    </message>
    <message>
        <source>No entries for “%1”. Did you mean:
</source>
        <translation>Keine Einträge für „%1“. Meinten Sie:
</translation>
    </message>
</context>
<context>
    <name>ResultsList</name>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>English to German</source>
        <translation>Englisch–Deutsch</translation>
    </message>
    <message>
        <source>German to English</source>
        <translation>Deutsch–Englisch</translation>
    </message>
    <message>
        <source>%1 → %2 · %3</source>
        <translation>%1 → %2 · %3</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Vellumora Settings</source>
        <translation>Vellumora-Einstellungen</translation>
    </message>
</context>
<context>
    <name>WaylandDesktopServices</name>
    <message>
        <source>Show or hide the Vellumora lookup panel</source>
        <translation>Vellumora-Nachschlagefenster zeigen oder verbergen</translation>
    </message>
</context>
<context>
    <name>WordListWindow</name>
    <message>
        <source>Vellumora Word List</source>
        <translation>Vellumora-Wortliste</translation>
    </message>
</context>
<context>
    <name>vellumora::HotKeyStatusModel</name>
    <message>
        <source>%1 is in use by another application.</source>
        <translation>%1 wird von einer anderen Anwendung verwendet.</translation>
    </message>
    <message>
        <source>%1 cannot be a shortcut: it needs at least one modifier key.</source>
        <translation>%1 kann kein Tastenkürzel sein: Es braucht mindestens eine Sondertaste.</translation>
    </message>
    <message>
        <source>The desktop gives Vellumora no global shortcut. In System Settings, Shortcuts, add this command with keys of your choice to show and hide the lookup panel:</source>
        <translation>Die Arbeitsumgebung gibt Vellumora kein globales Tastenkürzel. Fügen Sie in den Systemeinstellungen unter „Kurzbefehle“ diesen Befehl mit Tasten Ihrer Wahl hinzu, um das Nachschlagefenster zu zeigen und zu verbergen:</translation>
    </message>
    <message>
        <source>The desktop gives Vellumora no global shortcut. In Settings, Keyboard, Custom Shortcuts, add this command with keys GNOME does not use itself (not Alt+Space, which opens the window menu) to show and hide the lookup panel:</source>
        <translation>Die Arbeitsumgebung gibt Vellumora kein globales Tastenkürzel. Fügen Sie in den Einstellungen unter „Tastatur“, „Eigene Tastenkürzel“ diesen Befehl mit Tasten hinzu, die GNOME nicht selbst verwendet (nicht Alt+Leertaste, das das Fenstermenü öffnet), um das Nachschlagefenster zu zeigen und zu verbergen:</translation>
    </message>
    <message>
        <source>The desktop gives Vellumora no global shortcut. Bind this command to a shortcut in the desktop&apos;s keyboard settings to show and hide the lookup panel:</source>
        <translation>Die Arbeitsumgebung gibt Vellumora kein globales Tastenkürzel. Legen Sie diesen Befehl in ihren Tastatureinstellungen auf ein Tastenkürzel, um das Nachschlagefenster zu zeigen und zu verbergen:</translation>
    </message>
    <message>
        <source>The desktop bound the shortcut without saying to which keys. If %1 does nothing, the desktop uses it itself: choose other keys in its settings.</source>
        <translation>Die Arbeitsumgebung hat das Tastenkürzel eingerichtet, ohne die Tasten zu nennen. Wenn %1 nichts bewirkt, verwendet die Arbeitsumgebung es selbst: Wählen Sie in ihren Einstellungen andere Tasten.</translation>
    </message>
    <message>
        <source>%1 is active.</source>
        <translation>%1 ist aktiv.</translation>
    </message>
    <message>
        <source>The desktop bound the shortcut to %1.</source>
        <translation>Die Arbeitsumgebung hat das Tastenkürzel auf %1 gelegt.</translation>
    </message>
    <message>
        <source>Other keys can be chosen in System Settings, Shortcuts.</source>
        <translation>Andere Tasten lassen sich in den Systemeinstellungen unter „Kurzbefehle“ wählen.</translation>
    </message>
    <message>
        <source>On this Wayland session it works only while an X11 window has the focus.</source>
        <translation>In dieser Wayland-Sitzung wirkt es nur, solange ein X11-Fenster den Fokus hat.</translation>
    </message>
    <message>
        <source>Vellumora is using %1 instead.</source>
        <translation>Vellumora verwendet stattdessen %1.</translation>
    </message>
    <message>
        <source>%1 is in use by another application too.</source>
        <translation>%1 wird ebenfalls von einer anderen Anwendung verwendet.</translation>
    </message>
    <message>
        <source>Vellumora has no shortcut; open it from the application menu.</source>
        <translation>Vellumora hat kein Tastenkürzel; öffnen Sie es aus dem Anwendungsmenü.</translation>
    </message>
</context>
<context>
    <name>vellumora::SqliteWordHistory</name>
    <message>
        <source>The history cannot be kept: the folder %1 cannot be created.</source>
        <translation>Der Verlauf kann nicht gespeichert werden: Der Ordner %1 lässt sich nicht anlegen.</translation>
    </message>
    <message>
        <source>The history was saved by a newer version of Vellumora. It is left as it is, and this version keeps no history.</source>
        <translation>Der Verlauf wurde von einer neueren Version von Vellumora gespeichert. Er bleibt unverändert, und diese Version führt keinen Verlauf.</translation>
    </message>
    <message>
        <source>The history file %1 cannot be written.</source>
        <translation>Die Verlaufsdatei %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The disk is full, so the history is not kept.</source>
        <translation>Der Datenträger ist voll, daher wird kein Verlauf geführt.</translation>
    </message>
    <message>
        <source>The history file %1 cannot be written (%2).</source>
        <translation>Die Verlaufsdatei %1 kann nicht geschrieben werden (%2).</translation>
    </message>
    <message>
        <source>The history file %1 cannot be read.</source>
        <translation>Die Verlaufsdatei %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Your history of lookups could not be read. It was kept as %1 and a new history was started.</source>
        <translation>Ihr Verlauf der nachgeschlagenen Wörter ließ sich nicht lesen. Er wurde als %1 aufbewahrt, und ein neuer Verlauf wurde begonnen.</translation>
    </message>
</context>
<context>
    <name>vellumora::TrayIcon</name>
    <message>
        <source>Look Up…</source>
        <translation>Nachschlagen …</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Quit Vellumora</source>
        <translation>Vellumora beenden</translation>
    </message>
    <message>
        <source>Word List…</source>
        <translation>Wortliste …</translation>
    </message>
</context>
<context>
    <name>vellumora::panel::EmptyStateView</name>
    <message>
        <source>No matches for “%1”</source>
        <translation>Keine Treffer für „%1“</translation>
    </message>
    <message>
        <source>Dictionary unavailable</source>
        <translation>Wörterbuch nicht verfügbar</translation>
    </message>
    <message>
        <source>The dictionary database could not be opened. If this keeps happening, reinstall the app.</source>
        <translation>Die Wörterbuch-Datenbank ließ sich nicht öffnen. Wenn das wieder vorkommt, installieren Sie die Anwendung neu.</translation>
    </message>
</context>
<context>
    <name>vellumora::panel::GearButton</name>
    <message>
        <source>Settings (Ctrl-Comma)</source>
        <translation>Einstellungen (Strg-Komma)</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>vellumora::panel::PanelRootView</name>
    <message>
        <source>No entries for “%1”. Did you mean:</source>
        <translation>Keine Einträge für „%1“. Meinten Sie:</translation>
    </message>
</context>
<context>
    <name>vellumora::panel::SearchField</name>
    <message>
        <source>Look up a word…</source>
        <translation>Wort nachschlagen …</translation>
    </message>
</context>
<context>
    <name>vellumora::settings::AboutView</name>
    <message>
        <source>Visit %1</source>
        <translation>%1 besuchen</translation>
    </message>
    <message>
        <source>View the %1</source>
        <translation>%1 anzeigen</translation>
    </message>
    <message>
        <source>View the %1 license</source>
        <translation>Lizenz %1 anzeigen</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>vellumora::settings::HotKeyRecorderView</name>
    <message>
        <source>Add at least one modifier key (Command, Option, Control, or Shift).</source>
        <translation>Nehmen Sie mindestens eine Sondertaste hinzu (Super, Alt, Strg oder Umschalt).</translation>
    </message>
    <message>
        <source>This key cannot be part of a shortcut. Choose another key, together with at least one modifier key.</source>
        <translation>Diese Taste kann nicht Teil eines Tastenkürzels sein. Wählen Sie eine andere Taste, zusammen mit mindestens einer Sondertaste.</translation>
    </message>
    <message>
        <source>Type a shortcut…</source>
        <translation>Tastenkürzel drücken …</translation>
    </message>
    <message>
        <source>Invalid shortcut</source>
        <translation>Ungültiges Tastenkürzel</translation>
    </message>
</context>
<context>
    <name>vellumora::settings::SettingsView</name>
    <message>
        <source>Reset to Default (Option-Space)</source>
        <translation>Standard wiederherstellen (Alt-Leertaste)</translation>
    </message>
    <message>
        <source>Look up selected text when the panel opens</source>
        <translation>Markierten Text beim Öffnen des Fensters nachschlagen</translation>
    </message>
    <message>
        <source>Lookup shortcut</source>
        <translation>Tastenkürzel zum Nachschlagen</translation>
    </message>
    <message>
        <source>Press this keyboard combination in any application to summon the lookup panel. Click the field to change it; click again or press Escape to cancel.</source>
        <translation>Drücken Sie diese Tastenkombination in einer beliebigen Anwendung, um das Nachschlagefenster zu öffnen. Klicken Sie in das Feld, um sie zu ändern; klicken Sie erneut oder drücken Sie Esc, um abzubrechen.</translation>
    </message>
    <message>
        <source>Keep a history of lookups</source>
        <translation>Verlauf der Nachschlagevorgänge führen</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>The words you copy or keep in view are listed in the word list, on this computer only.</source>
        <translation>Die Wörter, die Sie kopieren oder eine Weile ansehen, erscheinen in der Wortliste – nur auf diesem Computer.</translation>
    </message>
    <message>
        <source>History unavailable: %1</source>
        <translation>Verlauf nicht verfügbar: %1</translation>
    </message>
</context>
<context>
    <name>vellumora::settings::ToggleCommandView</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>vellumora::wordlist::WordListModel</name>
    <message>
        <source>Starred</source>
        <translation>Gemerkt</translation>
    </message>
    <message>
        <source>Not starred</source>
        <translation>Nicht gemerkt</translation>
    </message>
    <message>
        <source>Starred words are on the word list (Ctrl+S in the panel)</source>
        <translation>Gemerkte Wörter stehen auf der Wortliste (Strg+S im Nachschlagefenster)</translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Wort</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Translations</source>
        <translation>Übersetzungen</translation>
    </message>
    <message>
        <source>Lookups</source>
        <translation>Nachgeschlagen</translation>
    </message>
    <message>
        <source>Last looked up</source>
        <translation>Zuletzt nachgeschlagen</translation>
    </message>
</context>
<context>
    <name>vellumora::wordlist::WordListView</name>
    <message>
        <source>Anki cards (*.txt)</source>
        <translation>Anki-Karten (*.txt)</translation>
    </message>
    <message>
        <source>CSV spreadsheet (*.csv)</source>
        <translation>CSV-Tabelle (*.csv)</translation>
    </message>
    <message>
        <source>Export Word List</source>
        <translation>Wortliste exportieren</translation>
    </message>
    <message>
        <source>Vellumora words</source>
        <translation>Vellumora-Wörter</translation>
    </message>
    <message>
        <source>Starred only</source>
        <translation>Nur gemerkte</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Merken</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportieren …</translation>
    </message>
    <message>
        <source>Word List</source>
        <translation>Wortliste</translation>
    </message>
    <message>
        <source>The words you looked up and the ones you starred with Ctrl+S in the panel. Export them as cards for Anki or as a spreadsheet.</source>
        <translation>Die Wörter, die Sie nachgeschlagen, und die, die Sie im Nachschlagefenster mit Strg+S gemerkt haben. Exportieren Sie sie als Karten für Anki oder als Tabelle.</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtern</translation>
    </message>
    <message>
        <source>There are no words to export.</source>
        <translation>Es gibt keine Wörter zum Exportieren.</translation>
    </message>
    <message>
        <source>Could not export to “%1”: %2.</source>
        <translation>Export nach „%1“ nicht möglich: %2.</translation>
    </message>
    <message>
        <source>History unavailable: %1</source>
        <translation>Verlauf nicht verfügbar: %1</translation>
    </message>
    <message>
        <source>Unstar</source>
        <translation>Nicht mehr merken</translation>
    </message>
    <message>
        <source>Words exported to “%1”: %2.</source>
        <translation>Nach „%1“ exportierte Wörter: %2.</translation>
    </message>
</context>
</TS>
