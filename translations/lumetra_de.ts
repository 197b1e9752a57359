<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>About</name>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>AppWindows</name>
    <message>
        <source>You must select an image before adding a caption</source>
        <translation>Bitte wählen Sie ein Bild aus, bevor Sie eine Beschriftung hinzufügen</translation>
    </message>
    <message>
        <source>Error: Can&apos;t find Caption.</source>
        <translation>Fehler: Die Beschriftung wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>There are no images in this directory to view.</source>
        <translation>In diesem Ordner gibt es keine Bilder zum Ansehen.</translation>
    </message>
</context>
<context>
    <name>Arrange</name>
    <message>
        <source>of %1</source>
        <translation>von %1</translation>
    </message>
</context>
<context>
    <name>CaptionDialog</name>
    <message>
        <source>Caption for Slide #%1</source>
        <translation>Beschriftung für Dia Nr. %1</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <source>%1 - %2</source>
        <translation>%1 - %2</translation>
    </message>
    <message>
        <source>SlideShow: %1</source>
        <translation>Diashow: %1</translation>
    </message>
    <message>
        <source>Untitled</source>
        <comment>the name of a show not yet saved</comment>
        <translation>Unbenannt</translation>
    </message>
</context>
<context>
    <name>CjfReader</name>
    <message>
        <source>the file ended early</source>
        <translation>die Datei endet vorzeitig</translation>
    </message>
    <message>
        <source>Not a valid *.CJF file.</source>
        <translation>Keine gültige *.CJF-Datei.</translation>
    </message>
    <message>
        <source>This program only supports version 1.00 of CJF files</source>
        <translation>Dieses Programm unterstützt nur CJF-Dateien der Version 1.00</translation>
    </message>
</context>
<context>
    <name>CjfWriter</name>
    <message>
        <source>the header counts %1 entries for %2 files</source>
        <translation>der Dateikopf zählt %1 Einträge für %2 Dateien</translation>
    </message>
    <message>
        <source>more than %1 files</source>
        <translation>mehr als %1 Dateien</translation>
    </message>
    <message>
        <source>%1: not a file</source>
        <translation>%1: keine Datei</translation>
    </message>
    <message>
        <source>%1: larger than 2 GB, too large to store</source>
        <translation>%1: größer als 2 GB, zu groß zum Speichern</translation>
    </message>
    <message>
        <source>%1: changed while it was saved</source>
        <translation>%1: wurde während des Speicherns geändert</translation>
    </message>
</context>
<context>
    <name>DataFolders</name>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
    <message>
        <source>The music tracks that come with Lumetra cannot be copied into your track library, %1: it cannot be written.
Not copied: %2
Lumetra tries again at its next start.</source>
        <translation>Die mit Lumetra gelieferten Musiktitel können nicht in Ihre Titelsammlung %1 kopiert werden: Sie ist nicht beschreibbar.
Nicht kopiert: %2
Lumetra versucht es beim nächsten Start erneut.</translation>
    </message>
</context>
<context>
    <name>ExceptionGuard</name>
    <message>
        <source>Unknown error.</source>
        <translation>Unbekannter Fehler.</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Unable to write file %1</source>
        <translation>Die Datei %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Unable to read file %1</source>
        <translation>Die Datei %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 (%2 of %3 bytes)</source>
        <translation>%1 (%2 von %3 Byte)</translation>
    </message>
    <message>
        <source>The show file ends early. These files are incomplete:
</source>
        <translation>Die Diashow-Datei endet vorzeitig. Diese Dateien sind unvollständig:
</translation>
    </message>
    <message>
        <source>
and %1 more</source>
        <translation>
und %1 weitere</translation>
    </message>
    <message>
        <source>Save Changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened. Replace it?
(No saves the show under another name.)</source>
        <translation>%1 wurde seit dem Öffnen von einem anderen Programm geändert. Ersetzen?
(Mit „Nein“ speichern Sie die Diashow unter einem anderen Namen.)</translation>
    </message>
    <message>
        <source>combined JPEG file (*.cjf)</source>
        <translation>Kombinierte JPEG-Datei (*.cjf)</translation>
    </message>
    <message>
        <source>Save SlideShow As</source>
        <translation>Diashow speichern unter</translation>
    </message>
    <message>
        <source>Save SlideShow</source>
        <translation>Diashow speichern</translation>
    </message>
    <message>
        <source>Overwrite existing file: %1?</source>
        <translation>Die vorhandene Datei %1 überschreiben?</translation>
    </message>
    <message>
        <source>Saving %1</source>
        <translation>%1 wird gespeichert</translation>
    </message>
    <message>
        <source>Open Slideshow</source>
        <translation>Diashow öffnen</translation>
    </message>
    <message>
        <source>Unable to locate file %1</source>
        <translation>Die Datei %1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation>%1 wird geöffnet</translation>
    </message>
</context>
<context>
    <name>FilePart</name>
    <message>
        <source>a part of a file can only be read</source>
        <translation>ein Teil einer Datei kann nur gelesen werden</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>FileProgress</name>
    <message>
        <source>%1
File %2 of %3: %4
%5 of %6</source>
        <translation>%1
Datei %2 von %3: %4
%5 von %6</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Cannot open the user&apos;s guide &quot;%1&quot;.</source>
        <translation>Das Benutzerhandbuch „%1“ kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Unable to open Lumetra.hlp.</source>
        <translation>Lumetra.hlp kann nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>IoError</name>
    <message>
        <source>I/O error %1</source>
        <translation>E/A-Fehler %1</translation>
    </message>
    <message>
        <source>Drive not ready.  Be sure disk or media is inserted into drive.</source>
        <translation>Das Laufwerk ist nicht bereit. Bitte prüfen Sie, ob ein Datenträger eingelegt ist.</translation>
    </message>
</context>
<context>
    <name>JpegCheck</name>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the file cannot be read (%1)</source>
        <translation>die Datei kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>not a JPEG image</source>
        <translation>kein JPEG-Bild</translation>
    </message>
    <message>
        <source>the image data ends early</source>
        <translation>die Bilddaten enden vorzeitig</translation>
    </message>
    <message>
        <source>the image data is damaged</source>
        <translation>die Bilddaten sind beschädigt</translation>
    </message>
</context>
<context>
    <name>JpegLoader</name>
    <message>
        <source>the image cannot be decoded</source>
        <translation>das Bild kann nicht dekodiert werden</translation>
    </message>
    <message>
        <source>the image is too large to decode (%1 x %2 pixels)</source>
        <translation>das Bild ist zu groß zum Dekodieren (%1 × %2 Pixel)</translation>
    </message>
    <message>
        <source>the image is stored in too many scans (more than %1)</source>
        <translation>das Bild ist in zu vielen Durchgängen gespeichert (mehr als %1)</translation>
    </message>
</context>
<context>
    <name>MidiFile</name>
    <message>
        <source>The specified file was not found: %1</source>
        <translation>Die angegebene Datei wurde nicht gefunden: %1</translation>
    </message>
    <message>
        <source>the file was not found</source>
        <translation>die Datei wurde nicht gefunden</translation>
    </message>
    <message>
        <source>it is not a standard MIDI file</source>
        <translation>sie ist keine Standard-MIDI-Datei</translation>
    </message>
    <message>
        <source>it is damaged: its header announces %1 track, but it holds %2</source>
        <translation>sie ist beschädigt, denn laut ihrem Dateikopf hat sie %1 Spur, enthält aber %2</translation>
    </message>
    <message>
        <source>it is damaged: its header announces %1 tracks, but it holds %2</source>
        <translation>sie ist beschädigt, denn laut ihrem Dateikopf hat sie %1 Spuren, enthält aber %2</translation>
    </message>
    <message>
        <source>it holds data of another kind among its tracks, which Lumetra cannot play</source>
        <translation>sie enthält zwischen ihren Spuren Daten anderer Art, die Lumetra nicht abspielen kann</translation>
    </message>
    <message>
        <source>it uses SMPTE timing, which Lumetra cannot play</source>
        <translation>sie verwendet SMPTE-Zeitangaben, die Lumetra nicht abspielen kann</translation>
    </message>
    <message>
        <source>it is larger than %1 MB, more than a music track can be</source>
        <translation>sie ist größer als %1 MB und damit zu groß für einen Musiktitel</translation>
    </message>
    <message>
        <source>it lasts longer than %1 hours, more than a show can use</source>
        <translation>sie dauert länger als %1 Stunden und damit länger, als eine Diashow nutzen kann</translation>
    </message>
    <message>
        <source>it starts %1 notes within one second, more than Lumetra can play in time (at most %2)</source>
        <translation>sie schlägt %1 Noten innerhalb einer Sekunde an, mehr, als Lumetra rechtzeitig spielen kann (höchstens %2)</translation>
    </message>
    <message>
        <source>The file is not a standard MIDI file: %1</source>
        <translation>Die Datei ist keine Standard-MIDI-Datei: %1</translation>
    </message>
    <message>
        <source>The file %1 cannot be played: %2.</source>
        <translation>Die Datei %1 kann nicht abgespielt werden: %2.</translation>
    </message>
    <message>
        <source>its header is %1 bytes long instead of 6, which Lumetra cannot play</source>
        <translation>ihr Kopfteil ist %1 Bytes lang statt 6, was Lumetra nicht abspielen kann</translation>
    </message>
    <message>
        <source>its end of track</source>
        <translation>ihre Spurende-Marke</translation>
    </message>
    <message>
        <source>a tempo change</source>
        <translation>eine Tempoänderung</translation>
    </message>
    <message>
        <source>its SMPTE offset</source>
        <translation>ihr SMPTE-Versatz</translation>
    </message>
    <message>
        <source>a time signature</source>
        <translation>eine Taktangabe</translation>
    </message>
    <message>
        <source>a key signature</source>
        <translation>eine Tonartangabe</translation>
    </message>
    <message>
        <source>1 byte</source>
        <translation>1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 is %2 long instead of %3 bytes, which Lumetra cannot play</source>
        <translation>%1 ist %2 lang statt %3 Bytes, was Lumetra nicht abspielen kann</translation>
    </message>
    <message>
        <source>it has %1 tracks, more than the %2 Lumetra can play</source>
        <translation>sie hat %1 Spuren, mehr als die %2, die Lumetra abspielen kann</translation>
    </message>
</context>
<context>
    <name>MidiImport</name>
    <message>
        <source>Cannot copy %1 onto itself.</source>
        <translation>%1 kann nicht auf sich selbst kopiert werden.</translation>
    </message>
    <message>
        <source>File %1 already exists. Overwrite it?</source>
        <translation>Die Datei %1 existiert bereits. Überschreiben?</translation>
    </message>
    <message>
        <source>The selection %1 has been added to the available audio tracks</source>
        <translation>Die Auswahl %1 wurde zu den verfügbaren Musiktiteln hinzugefügt</translation>
    </message>
    <message>
        <source>Unexpected error. Cannot import %1.</source>
        <translation>Unerwarteter Fehler. %1 kann nicht importiert werden.</translation>
    </message>
    <message>
        <source>Cannot import %1: %2.</source>
        <translation>%1 kann nicht importiert werden: %2.</translation>
    </message>
    <message>
        <source>Import Musical File</source>
        <translation>Musikdatei importieren</translation>
    </message>
    <message>
        <source>MIDI Sequence (*.mid)</source>
        <translation>MIDI-Sequenz (*.mid)</translation>
    </message>
    <message>
        <source>MP3 audio</source>
        <translation>MP3-Audio</translation>
    </message>
    <message>
        <source>AAC audio</source>
        <translation>AAC-Audio</translation>
    </message>
    <message>
        <source>Ogg audio</source>
        <translation>Ogg-Audio</translation>
    </message>
    <message>
        <source>Opus audio</source>
        <translation>Opus-Audio</translation>
    </message>
    <message>
        <source>FLAC audio</source>
        <translation>FLAC-Audio</translation>
    </message>
    <message>
        <source>WAV audio</source>
        <translation>WAV-Audio</translation>
    </message>
    <message>
        <source>Music files (%1)</source>
        <translation>Musikdateien (%1)</translation>
    </message>
</context>
<context>
    <name>Music</name>
    <message>
        <source>No sound output opens (PipeWire, PulseAudio, ALSA): the music plays silently.</source>
        <translation>Es lässt sich keine Tonausgabe öffnen (PipeWire, PulseAudio, ALSA): Die Musik läuft ohne Ton.</translation>
    </message>
    <message>
        <source>The sound output did not open within %1 ms: the music plays silently.</source>
        <translation>Die Tonausgabe hat sich nicht innerhalb von %1 ms geöffnet: Die Musik läuft ohne Ton.</translation>
    </message>
    <message>
        <source>The synthesizer has no channels left for another player.</source>
        <translation>Der Synthesizer hat keine Kanäle mehr für einen weiteren Spieler frei.</translation>
    </message>
    <message>
        <source>The SoundFont %1 could not be loaded.</source>
        <translation>Der SoundFont %1 konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>The song %1 cannot be played: FFmpeg&apos;s decoder could not be loaded.</source>
        <translation>Das Lied %1 kann nicht abgespielt werden: Der Decoder von FFmpeg ließ sich nicht laden.</translation>
    </message>
</context>
<context>
    <name>MusicFit</name>
    <message>
        <source>The show has no slides to fit to the music.</source>
        <translation>Die Diashow hat keine Dias, die an die Musik angepasst werden könnten.</translation>
    </message>
    <message>
        <source>The show has no music to fit the slides to.</source>
        <translation>Die Diashow hat keine Musik, an die die Dias angepasst werden könnten.</translation>
    </message>
    <message>
        <source>The music lasts %1; %2 slide needs at least %3 at %4 seconds each.</source>
        <translation>Die Musik dauert %1; %2 Dia braucht bei %4 Sekunden mindestens %3.</translation>
    </message>
    <message>
        <source>The music lasts %1; %2 slides need at least %3 at %4 seconds each.</source>
        <translation>Die Musik dauert %1; %2 Dias brauchen bei je %4 Sekunden mindestens %3.</translation>
    </message>
    <message>
        <source>The music lasts %1; %2 slide lasts at most %3 at %4 seconds each.</source>
        <translation>Die Musik dauert %1; %2 Dia dauert bei %4 Sekunden höchstens %3.</translation>
    </message>
    <message>
        <source>The music lasts %1; %2 slides last at most %3 at %4 seconds each.</source>
        <translation>Die Musik dauert %1; %2 Dias dauern bei je %4 Sekunden höchstens %3.</translation>
    </message>
</context>
<context>
    <name>OfflineMusic</name>
    <message>
        <source>No SoundFont for MIDI music is installed (the Debian package fluid-soundfont-gm)</source>
        <translation>Es ist kein SoundFont für MIDI-Musik installiert (das Debian-Paket fluid-soundfont-gm)</translation>
    </message>
    <message>
        <source>The SoundFont %1 could not be loaded</source>
        <translation>Der SoundFont %1 konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>The SoundFont could not be loaded again</source>
        <translation>Der SoundFont konnte nicht erneut geladen werden</translation>
    </message>
    <message>
        <source>The music player refuses the file</source>
        <translation>Der Musikspieler lehnt die Datei ab</translation>
    </message>
    <message>
        <source>The music player cannot read the file</source>
        <translation>Der Musikspieler kann die Datei nicht lesen</translation>
    </message>
</context>
<context>
    <name>Prompter</name>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Lumetra cannot keep your settings: %1 cannot be written.
Shuffle, the transition, the screen of the show and the choices of the video export last only until Lumetra ends.</source>
        <translation>Lumetra kann Ihre Einstellungen nicht behalten: %1 ist nicht beschreibbar.
Zufällige Reihenfolge, Übergang, Bildschirm der Diashow und die Einstellungen des Videoexports gelten nur, bis Lumetra beendet wird.</translation>
    </message>
</context>
<context>
    <name>ShowDocument</name>
    <message>
        <source>: %1 Sec</source>
        <translation>: %1 s</translation>
    </message>
    <message>
        <source>Maximum Slides allowed: %1</source>
        <translation>Höchstzahl erlaubter Dias: %1</translation>
    </message>
</context>
<context>
    <name>ShowMusic</name>
    <message>
        <source>No music track %1.</source>
        <translation>Kein Musiktitel %1.</translation>
    </message>
    <message>
        <source>The music track cannot be played.</source>
        <translation>Der Musiktitel kann nicht abgespielt werden.</translation>
    </message>
</context>
<context>
    <name>ShowWindow</name>
    <message>
        <source>&amp;Music Off</source>
        <translation>&amp;Musik aus</translation>
    </message>
    <message>
        <source>&amp;Music On</source>
        <translation>&amp;Musik an</translation>
    </message>
    <message>
        <source>&amp;Hide Caption</source>
        <translation>Beschriftung &amp;ausblenden</translation>
    </message>
    <message>
        <source>Show &amp;Caption</source>
        <translation>Beschriftung &amp;einblenden</translation>
    </message>
    <message>
        <source>No Images Selected!</source>
        <translation>Keine Bilder ausgewählt!</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Slide: %1 of %2</source>
        <translation>Dia: %1 von %2</translation>
    </message>
    <message>
        <source>too large to read ahead</source>
        <translation>zu groß zum Vorausladen</translation>
    </message>
    <message>
        <source>Screen &amp;%1: %2 at %3,%4 (%5 x %6)</source>
        <translation>Bildschirm &amp;%1: %2 bei %3,%4 (%5 x %6)</translation>
    </message>
</context>
<context>
    <name>SongDecoder</name>
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1 is not a sound file.</source>
        <translation>%1 ist keine Audiodatei.</translation>
    </message>
    <message>
        <source>%1 has no audio stream.</source>
        <translation>%1 enthält keine Tonspur.</translation>
    </message>
    <message>
        <source>%1 is damaged: its sound cannot be decoded.</source>
        <translation>%1 ist beschädigt: Der Ton kann nicht dekodiert werden.</translation>
    </message>
    <message>
        <source>%1 is protected (DRM): its sound is encrypted.</source>
        <translation>%1 ist geschützt (DRM): Der Ton ist verschlüsselt.</translation>
    </message>
    <message>
        <source>%1 is longer than 24 hours.</source>
        <translation>%1 ist länger als 24 Stunden.</translation>
    </message>
    <message>
        <source>%1 is larger than 1 GB.</source>
        <translation>%1 ist größer als 1 GB.</translation>
    </message>
    <message>
        <source>%1 is a sound file of a kind Lumetra does not play.</source>
        <translation>%1 ist eine Audiodatei einer Art, die Lumetra nicht abspielt.</translation>
    </message>
</context>
<context>
    <name>SoundFont</name>
    <message>
        <source>No SoundFont for MIDI music is installed. Install the General MIDI SoundFont (the Debian package fluid-soundfont-gm) to hear the tracks.</source>
        <translation>Es ist kein SoundFont für MIDI-Musik installiert. Installieren Sie den General-MIDI-SoundFont (das Debian-Paket fluid-soundfont-gm), um die Musiktitel zu hören.</translation>
    </message>
</context>
<context>
    <name>SpaceCheck</name>
    <message>
        <source>Unable to access drive: %1</source>
        <translation>Kein Zugriff auf das Laufwerk: %1</translation>
    </message>
    <message>
        <source>Insufficient space on drive: %1</source>
        <translation>Nicht genug Speicherplatz auf dem Laufwerk: %1</translation>
    </message>
    <message>
        <source>Cannot open file due to insufficient working space on drive: %1</source>
        <translation>Die Datei kann nicht geöffnet werden, weil auf dem Laufwerk nicht genug Speicherplatz für den Arbeitsordner frei ist: %1</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Lumetra makes and plays slide shows of JPEG pictures.</source>
        <translation>Lumetra erstellt Diashows aus JPEG-Bildern und spielt sie ab.</translation>
    </message>
    <message>
        <source>Start with the main window minimized.</source>
        <translation>Mit minimiertem Hauptfenster starten.</translation>
    </message>
    <message>
        <source>Start with the main window maximized.</source>
        <translation>Mit maximiertem Hauptfenster starten.</translation>
    </message>
    <message>
        <source>Keep recent files and the track library in &lt;folder&gt; (default: the program&apos;s folder when writable and not installed, else the user&apos;s data folder).</source>
        <translation>Zuletzt geöffnete Dateien und die Titelbibliothek in &lt;Ordner&gt; ablegen (Vorgabe: der Ordner des Programms, wenn er beschreibbar und das Programm nicht installiert ist, sonst der Datenordner des Benutzers).</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>The .cjf show to open.</source>
        <translation>Die zu öffnende Diashow (.cjf-Datei).</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>Slides: %1</source>
        <translation>Dias: %1</translation>
    </message>
    <message>
        <source>Tracks: %1</source>
        <translation>Titel: %1</translation>
    </message>
    <message>
        <source>Duration: [manual advance]</source>
        <translation>Dauer: [manuell weiter]</translation>
    </message>
    <message>
        <source>%1 minute</source>
        <translation>%1 Minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
    <message>
        <source>%1 second</source>
        <translation>%1 Sekunde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>minutes, then seconds</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Duration: %1 [Loop]</source>
        <translation>Dauer: %1 [Wiederholung]</translation>
    </message>
    <message>
        <source>Duration: %1</source>
        <translation>Dauer: %1</translation>
    </message>
</context>
<context>
    <name>TfmCreditsR</name>
    <message>
        <source>JPEG slide shows</source>
        <translation>Diashows aus JPEG‑Bildern</translation>
    </message>
    <message>
        <source>© 2026 the Lumetra developers
Free software: GNU GPL 3 or later</source>
        <translation>© 2026 die Lumetra-Entwickler
Freie Software: GNU GPL 3 oder später</translation>
    </message>
</context>
<context>
    <name>VideoEncoder</name>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message>
        <source>Cannot start the video encoder</source>
        <translation>Der Video-Encoder lässt sich nicht starten</translation>
    </message>
    <message>
        <source>Cannot convert the pictures</source>
        <translation>Die Bilder lassen sich nicht umwandeln</translation>
    </message>
    <message>
        <source>The sound encoder takes no sample format this program writes</source>
        <translation>Der Audio-Encoder nimmt kein Sample-Format an, das dieses Programm schreibt</translation>
    </message>
    <message>
        <source>Cannot start the sound encoder</source>
        <translation>Der Audio-Encoder lässt sich nicht starten</translation>
    </message>
    <message>
        <source>Encoding failed</source>
        <translation>Die Kodierung ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Cannot write the video</source>
        <translation>Das Video kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>This system&apos;s FFmpeg has no %1 or %2 encoder</source>
        <translation>Die FFmpeg-Bibliotheken dieses Systems haben keinen Encoder für %1 oder %2</translation>
    </message>
    <message>
        <source>This system&apos;s FFmpeg has no %1 encoder</source>
        <translation>Die FFmpeg-Bibliotheken dieses Systems haben keinen Encoder für %1</translation>
    </message>
    <message>
        <source>Unsupported video size</source>
        <translation>Nicht unterstützte Videogröße</translation>
    </message>
    <message>
        <source>This system&apos;s FFmpeg cannot write %1 files</source>
        <translation>Die FFmpeg-Bibliotheken dieses Systems können keine %1-Dateien schreiben</translation>
    </message>
    <message>
        <source>The video is not open</source>
        <translation>Das Video ist nicht geöffnet</translation>
    </message>
    <message>
        <source>No picture to show</source>
        <translation>Kein Bild zum Anzeigen</translation>
    </message>
    <message>
        <source>The video has no sound</source>
        <translation>Das Video hat keinen Ton</translation>
    </message>
</context>
<context>
    <name>VideoExport</name>
    <message>
        <source>The video cannot be written to %1: %2</source>
        <translation>Das Video kann nicht unter %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The show has no slides.</source>
        <translation>Die Diashow enthält keine Dias.</translation>
    </message>
    <message>
        <source>A video file&apos;s name ends in .mp4 or .webm: %1</source>
        <translation>Der Name einer Videodatei endet auf .mp4 oder .webm: %1</translation>
    </message>
    <message>
        <source>No synthesizer</source>
        <translation>Kein Synthesizer</translation>
    </message>
    <message>
        <source>The video cannot be written: %1</source>
        <translation>Das Video kann nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>1 slide cannot be read: the video shows &quot;Cannot read&quot; in its place.</source>
        <translation>1 Dia ist nicht lesbar: Das Video zeigt an seiner Stelle „Nicht lesbar“.</translation>
    </message>
    <message>
        <source>%1 slides cannot be read: the video shows &quot;Cannot read&quot; in their place.</source>
        <translation>%1 Dias sind nicht lesbar: Das Video zeigt an ihrer Stelle „Nicht lesbar“.</translation>
    </message>
    <message>
        <source>The music could not be rendered, so the video has no sound: %1.</source>
        <translation>Die Musik konnte nicht erzeugt werden, daher hat das Video keinen Ton: %1.</translation>
    </message>
    <message>
        <source>1 music track cannot be played: the video is silent for its time.</source>
        <translation>1 Musiktitel kann nicht abgespielt werden: Das Video bleibt für seine Dauer stumm.</translation>
    </message>
    <message>
        <source>%1 music tracks cannot be played: the video is silent for their time.</source>
        <translation>%1 Musiktitel können nicht abgespielt werden: Das Video bleibt für ihre Dauer stumm.</translation>
    </message>
    <message>
        <source>Slides that cannot be read:
%1</source>
        <translation>Nicht lesbare Dias:
%1</translation>
    </message>
    <message>
        <source>Music tracks that cannot be played:
%1</source>
        <translation>Nicht abspielbare Musiktitel:
%1</translation>
    </message>
    <message>
        <source>This copy of Lumetra cannot write video files.</source>
        <translation>Diese Lumetra-Installation kann keine Videodateien schreiben.</translation>
    </message>
    <message>
        <source>1 music track plays no sound: the video is silent for its time.</source>
        <translation>1 Musiktitel gibt keinen Ton wieder: Das Video bleibt für seine Dauer stumm.</translation>
    </message>
    <message>
        <source>%1 music tracks play no sound: the video is silent for their time.</source>
        <translation>%1 Musiktitel geben keinen Ton wieder: Das Video bleibt für ihre Dauer stumm.</translation>
    </message>
    <message>
        <source>Music tracks that play no sound:
%1</source>
        <translation>Musiktitel ohne Ton:
%1</translation>
    </message>
</context>
<context>
    <name>VideoPlan</name>
    <message>
        <source>Less than 1 MB</source>
        <translation>weniger als 1 MB</translation>
    </message>
    <message>
        <source>About %1 GB</source>
        <translation>etwa %1 GB</translation>
    </message>
    <message>
        <source>About %1 MB</source>
        <translation>etwa %1 MB</translation>
    </message>
    <message>
        <source>Slide %1 of %2</source>
        <translation>Dia %1 von %2</translation>
    </message>
    <message>
        <source>About %1 seconds left</source>
        <translation>Noch etwa %1 Sekunden</translation>
    </message>
    <message>
        <source>About 1 minute left</source>
        <translation>Noch etwa 1 Minute</translation>
    </message>
    <message>
        <source>About %1 minutes left</source>
        <translation>Noch etwa %1 Minuten</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Caption: none</source>
        <translation>Beschriftung: keine</translation>
    </message>
    <message>
        <source>Caption: %1</source>
        <translation>Beschriftung: %1</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>Zoom: %1%</source>
        <translation>Zoom: %1 %</translation>
    </message>
    <message>
        <source>%1 - %2</source>
        <translation>%1 - %2</translation>
    </message>
    <message>
        <source>Scale: %1%</source>
        <translation>Maßstab: %1 %</translation>
    </message>
</context>
<context>
    <name>WorkFolder</name>
    <message>
        <source>The working folder, where opened shows are unpacked, cannot be created:
%1
Shows cannot be opened until it can.</source>
        <translation>Der Arbeitsordner, in den geöffnete Diashows entpackt werden, kann nicht angelegt werden:
%1
Bis dahin können keine Diashows geöffnet werden.</translation>
    </message>
    <message>
        <source>The show cannot be opened: the working folder, where it is unpacked, cannot be written:
%1</source>
        <translation>Die Diashow kann nicht geöffnet werden: In den Arbeitsordner, in den sie entpackt wird, kann nicht geschrieben werden:
%1</translation>
    </message>
    <message>
        <source>%1 cannot be saved there: the folder is a working folder of Lumetra, whose files are removed when the program ends. Please choose another folder.</source>
        <translation>%1 kann dort nicht gespeichert werden: Der Ordner ist ein Arbeitsordner von Lumetra, dessen Dateien beim Beenden des Programms entfernt werden. Bitte wählen Sie einen anderen Ordner.</translation>
    </message>
</context>
<context>
    <name>lumetra::FolderList</name>
    <message>
        <source>The folder %1 cannot be found.</source>
        <translation>Der Ordner %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Access to the folder %1 is denied.</source>
        <translation>Der Zugriff auf den Ordner %1 wurde verweigert.</translation>
    </message>
</context>
<context>
    <name>lumetra::HelpWindow</name>
    <message>
        <source>Lumetra Help</source>
        <translation>Lumetra-Hilfe</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>F&amp;ind:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorheriger Treffer</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächster Treffer</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
</context>
<context>
    <name>lumetra::ImageBrowser</name>
    <message>
        <source>&amp;Select All &gt;&gt;</source>
        <translation>A&amp;lle auswählen &gt;&gt;</translation>
    </message>
    <message>
        <source>&amp;Unselect All &gt;&gt;</source>
        <translation>Alle a&amp;bwählen &gt;&gt;</translation>
    </message>
    <message>
        <source>JPG Image Files</source>
        <translation>JPG-Bilddateien</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
<context>
    <name>lumetra::LumetraApplication</name>
    <message>
        <source>Unknown error.</source>
        <translation>Unbekannter Fehler.</translation>
    </message>
</context>
<context>
    <name>lumetra::OptionsPanel</name>
    <message>
        <source>Slide Show Options</source>
        <translation>Diashow-Optionen</translation>
    </message>
    <message>
        <source>Fit Image to &amp;Window</source>
        <translation>Bild an &amp;Fenster anpassen</translation>
    </message>
    <message>
        <source>&amp;Loop Slide Show</source>
        <translation>Diashow &amp;wiederholen</translation>
    </message>
    <message>
        <source>&amp;Automatic Advance</source>
        <translation>&amp;Automatisch weiter</translation>
    </message>
    <message>
        <source>: 10 Sec</source>
        <translation>: 10 s</translation>
    </message>
    <message>
        <source>Seconds per slide</source>
        <translation>Sekunden pro Dia</translation>
    </message>
    <message>
        <source>&amp;Enable Music Tracks</source>
        <translation>&amp;Musik einschalten</translation>
    </message>
    <message>
        <source>Select Audio &amp;Tracks</source>
        <translation>Musik&amp;titel auswählen</translation>
    </message>
</context>
<context>
    <name>lumetra::PreviewPanel</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Preview: Slide #%1</source>
        <translation>Vorschau: Dia Nr. %1</translation>
    </message>
    <message>
        <source>Cannot read: %1</source>
        <translation>Nicht lesbar: %1</translation>
    </message>
    <message>
        <source>No Preview</source>
        <translation>Keine Vorschau</translation>
    </message>
</context>
<context>
    <name>lumetra::StatusPanels</name>
    <message>
        <source>Slides:</source>
        <translation>Dias:</translation>
    </message>
    <message>
        <source>Tracks:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>Dauer:</translation>
    </message>
</context>
<context>
    <name>lumetra::TfmArrange</name>
    <message>
        <source>Arrange Slides</source>
        <translation>Dias anordnen</translation>
    </message>
    <message>
        <source>Slide Position</source>
        <translation>Position des Dias</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>lumetra::TfmCaption</name>
    <message>
        <source>Edit Caption</source>
        <translation>Beschriftung bearbeiten</translation>
    </message>
    <message>
        <source>Caption for Slide #</source>
        <translation>Beschriftung für Dia Nr.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>lumetra::TfmCreditsR</name>
    <message>
        <source>About Lumetra</source>
        <translation>Über Lumetra</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>lumetra::TfmExportProgress</name>
    <message>
        <source>Export Video</source>
        <translation>Video exportieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Wird abgebrochen…</translation>
    </message>
    <message>
        <source>%p%</source>
        <comment>the progress bar&apos;s percentage; %p is the number</comment>
        <translation>%p %</translation>
    </message>
</context>
<context>
    <name>lumetra::TfmExportVideo</name>
    <message>
        <source>%1 × %2 (upright, for phones)</source>
        <translation>%1 × %2 (hochkant, für Smartphones)</translation>
    </message>
    <message>
        <source>Export Video</source>
        <translation>Video exportieren</translation>
    </message>
    <message>
        <source>Length: %1</source>
        <translation>Länge: %1</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>Dur&amp;chsuchen…</translation>
    </message>
    <message>
        <source>&amp;MP4 (H.264 video, AAC sound): plays everywhere</source>
        <translation>&amp;MP4 (H.264-Video, AAC-Ton): läuft überall</translation>
    </message>
    <message>
        <source>&amp;WebM (VP9 video, Opus sound)</source>
        <translation>&amp;WebM (VP9-Video, Opus-Ton)</translation>
    </message>
    <message>
        <source>Low (smaller file)</source>
        <translation>Niedrig (kleinere Datei)</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>High (larger file)</source>
        <translation>Hoch (größere Datei)</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>&amp;File:</source>
        <translation>&amp;Datei:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Frame &amp;size:</source>
        <translation>Bild&amp;größe:</translation>
    </message>
    <message>
        <source>&amp;Quality:</source>
        <translation>&amp;Qualität:</translation>
    </message>
    <message>
        <source>Estimated size: %1</source>
        <translation>Geschätzte Größe: %1</translation>
    </message>
    <message>
        <source>WebM Video (*.webm)</source>
        <translation>WebM-Video (*.webm)</translation>
    </message>
    <message>
        <source>MP4 Video (*.mp4)</source>
        <translation>MP4-Video (*.mp4)</translation>
    </message>
    <message>
        <source>Give the video a file name.</source>
        <translation>Bitte geben Sie dem Video einen Dateinamen.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Der Ordner %1 existiert nicht.</translation>
    </message>
    <message>
        <source>%1 is a folder.</source>
        <translation>%1 ist ein Ordner.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Motion: gentle pan and zoom across each slide</source>
        <translation>Bewegung: sanftes Schwenken und Zoomen über jedes Dia</translation>
    </message>
    <message>
        <source>Motion: strong pan and zoom across each slide</source>
        <translation>Bewegung: kräftiges Schwenken und Zoomen über jedes Dia</translation>
    </message>
    <message>
        <source>Motion: none, each slide stands still</source>
        <translation>Bewegung: keine, jedes Dia steht still</translation>
    </message>
    <message>
        <source>End with the music</source>
        <translation>Mit der Musik enden</translation>
    </message>
</context>
<context>
    <name>lumetra::TfmMain</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>View Image</source>
        <translation>Bild ansehen</translation>
    </message>
    <message>
        <source>Edit Caption</source>
        <translation>Beschriftung bearbeiten</translation>
    </message>
    <message>
        <source>Arrange Slides</source>
        <translation>Dias anordnen</translation>
    </message>
    <message>
        <source>Open Slide Show</source>
        <translation>Diashow öffnen</translation>
    </message>
    <message>
        <source>Save Slide Show</source>
        <translation>Diashow speichern</translation>
    </message>
    <message>
        <source>&amp;Begin Show</source>
        <translation>Diashow &amp;starten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Begin Slide Show</source>
        <translation>Diashow s&amp;tarten</translation>
    </message>
    <message>
        <source>&amp;Open Slide Show</source>
        <translation>Diashow ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation>Speichern &amp;unter…</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Recent Files</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Arrange Slides</source>
        <translation>Dias an&amp;ordnen…</translation>
    </message>
    <message>
        <source>&amp;Edit Slide Caption</source>
        <translation>Dia&amp;beschriftung bearbeiten…</translation>
    </message>
    <message>
        <source>&amp;View Image</source>
        <translation>Bild &amp;ansehen</translation>
    </message>
    <message>
        <source>&amp;Enable Preview Window</source>
        <translation>&amp;Vorschaufenster anzeigen</translation>
    </message>
    <message>
        <source>&amp;Show Slide Captions</source>
        <translation>Beschriftungen an&amp;zeigen</translation>
    </message>
    <message>
        <source>Select Audio &amp;Tracks</source>
        <translation>Musik&amp;titel auswählen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;User&apos;s Guide</source>
        <translation>Benutzer&amp;handbuch (englisch)</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber Lumetra…</translation>
    </message>
    <message>
        <source>Quit Lumetra?</source>
        <translation>Lumetra beenden?</translation>
    </message>
    <message>
        <source>Export &amp;Video...</source>
        <translation>&amp;Video exportieren…</translation>
    </message>
    <message>
        <source>&amp;New Slide Show</source>
        <translation>&amp;Neue Diashow</translation>
    </message>
    <message>
        <source>&amp;Save Slide Show</source>
        <translation>Diashow &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;Import Music File</source>
        <translation>Musikdatei &amp;importieren…</translation>
    </message>
    <message>
        <source>Fit Slides to &amp;Music</source>
        <translation>Dias an M&amp;usik anpassen</translation>
    </message>
    <message>
        <source>Even &amp;Loudness</source>
        <translation>Gleiche &amp;Lautstärke</translation>
    </message>
</context>
<context>
    <name>lumetra::TfmPreview</name>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>Page Layout</source>
        <translation>Seitenlayout</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Setup...</source>
        <translation>&amp;Einrichten…</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Hochformat</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Querformat</translation>
    </message>
    <message>
        <source>There is no image to print. Open an image that can be read first.</source>
        <translation>Es gibt kein Bild zum Drucken. Öffnen Sie zuerst ein lesbares Bild.</translation>
    </message>
    <message>
        <source>There is no image to print.</source>
        <translation>Es gibt kein Bild zum Drucken.</translation>
    </message>
    <message>
        <source>The printer reports no printable area on its page.</source>
        <translation>Der Drucker meldet keinen bedruckbaren Bereich auf seiner Seite.</translation>
    </message>
    <message>
        <source>No printer is installed. Choose &quot;Setup...&quot; to pick a printer or to print to a PDF file.</source>
        <translation>Es ist kein Drucker installiert. Wählen Sie „Einrichten…“, um einen Drucker zu wählen oder in eine PDF-Datei zu drucken.</translation>
    </message>
    <message>
        <source>Cannot read the image to print: %1</source>
        <translation>Das zu druckende Bild kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The printer could not start the print job.</source>
        <translation>Der Drucker konnte den Druckauftrag nicht beginnen.</translation>
    </message>
    <message>
        <source>The print job failed.</source>
        <translation>Der Druckauftrag ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>lumetra::TfmQueryMusicSelect</name>
    <message>
        <source>Advisory</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Music tracks have been enabled, but no music tracks have</source>
        <translation>Die Musik ist eingeschaltet, aber es wurden keine Musiktitel</translation>
    </message>
    <message>
        <source>been selected.  You may select tracks now, or continue without</source>
        <translation>ausgewählt. Sie können jetzt Titel auswählen oder ohne</translation>
    </message>
    <message>
        <source>musical effects.</source>
        <translation>Musik fortfahren.</translation>
    </message>
    <message>
        <source>Select &amp;Music Tracks</source>
        <translation>&amp;Musiktitel auswählen</translation>
    </message>
    <message>
        <source>&amp;Continue without Music</source>
        <translation>&amp;Ohne Musik fortfahren</translation>
    </message>
</context>
<context>
    <name>lumetra::TfmSelectSong</name>
    <message>
        <source>Select Audio Tracks</source>
        <translation>Musiktitel auswählen</translation>
    </message>
    <message>
        <source>Selected Tracks</source>
        <translation>Ausgewählte Titel</translation>
    </message>
    <message>
        <source>Available Audio Tracks</source>
        <translation>Verfügbare Musiktitel</translation>
    </message>
    <message>
        <source>&amp;Clear Selections</source>
        <translation>Auswahl &amp;leeren</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>Probe&amp;hören</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>lumetra::TfmShow</name>
    <message>
        <source>SlideShow</source>
        <translation>Diashow</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ablauf</translation>
    </message>
    <message>
        <source>Slide:</source>
        <translation>Dia:</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Resume</source>
        <translation>F&amp;ortsetzen</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>Zu&amp;rück</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;Stop Show</source>
        <translation>Diashow &amp;beenden</translation>
    </message>
    <message>
        <source>Shu&amp;ffle</source>
        <translation>&amp;Zufällige Reihenfolge</translation>
    </message>
    <message>
        <source>&amp;Transition</source>
        <translation>Über&amp;gang</translation>
    </message>
    <message>
        <source>&amp;None</source>
        <translation>&amp;Keiner</translation>
    </message>
    <message>
        <source>Crossfade, %1 s</source>
        <translation>Überblenden, %1 s</translation>
    </message>
    <message>
        <source>Playing a slide show</source>
        <translation>Eine Diashow läuft</translation>
    </message>
    <message>
        <source>Cannot read: %1</source>
        <translation>Nicht lesbar: %1</translation>
    </message>
    <message>
        <source>SlideShow - %1</source>
        <translation>Diashow - %1</translation>
    </message>
    <message>
        <source>Show &amp;on Screen</source>
        <translation>Auf Bild&amp;schirm anzeigen</translation>
    </message>
    <message>
        <source>Mot&amp;ion</source>
        <translation>B&amp;ewegung</translation>
    </message>
    <message>
        <source>&amp;Gentle</source>
        <translation>S&amp;anft</translation>
    </message>
    <message>
        <source>&amp;Strong</source>
        <translation>&amp;Stark</translation>
    </message>
</context>
<context>
    <name>lumetra::TfmView</name>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>Caption:</source>
        <translation>Beschriftung:</translation>
    </message>
    <message>
        <source>Cannot load the image %1: %2</source>
        <translation>Das Bild %1 kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>The image %1 is incomplete: the image data ends early. Only the part the file holds is shown.</source>
        <translation>Das Bild %1 ist unvollständig: Die Bilddaten enden vorzeitig. Nur der in der Datei enthaltene Teil wird angezeigt.</translation>
    </message>
    <message>
        <source>There is no image to print. Open an image that can be read first.</source>
        <translation>Es gibt kein Bild zum Drucken. Öffnen Sie zuerst ein lesbares Bild.</translation>
    </message>
</context>
<context>
    <name>lumetra::VideoExportCommand</name>
    <message>
        <source>No Images Selected!</source>
        <translation>Keine Bilder ausgewählt!</translation>
    </message>
    <message>
        <source>The video was written to %1.</source>
        <translation>Das Video wurde unter %1 gespeichert.</translation>
    </message>
    <message>
        <source>The video was written to %1, but not all of the show could go into it.

%2</source>
        <translation>Das Video wurde unter %1 gespeichert, enthält aber nicht die ganze Diashow.

%2</translation>
    </message>
</context>
</TS>
