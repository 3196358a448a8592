<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About </source>
        <translation>Über </translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Copyright © 2026 Kandrel. All rights reserved.
This program is protected by copyright law and international treaties.</source>
        <translation>Copyright © 2026 Kandrel. Alle Rechte vorbehalten.
Dieses Programm ist durch Urheberrecht und internationale Verträge geschützt.</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;&lt;img src=&quot;:/icons/sub_window/OV64_logo.tif&quot;/&gt;&lt;/p&gt;&lt;p align=&quot;center&quot;&gt;Kandrel Music Software&lt;br/&gt;Questions, suggestions and support: see the Help menu.&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;&lt;img src=&quot;:/icons/sub_window/OV64_logo.tif&quot;/&gt;&lt;/p&gt;&lt;p align=&quot;center&quot;&gt;Kandrel Music Software&lt;br/&gt;Fragen, Anregungen und Unterstützung: siehe das Menü Hilfe.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CImageAssociateNotFoundDlg</name>
    <message>
        <source>Associated Image File</source>
        <translation>Zugeordnete Bilddatei</translation>
    </message>
    <message>
        <source>The TIF image associated with this file was not found in its original location.</source>
        <translation>Das dieser Datei zugeordnete TIF-Bild wurde an seinem ursprünglichen Ort nicht gefunden.</translation>
    </message>
    <message>
        <source>Search my computer for missing .TIF file</source>
        <translation>Computer nach der fehlenden .TIF-Datei durchsuchen</translation>
    </message>
    <message>
        <source>Open &quot;View &gt; Associate Image Files&quot;</source>
        <translation>&quot;Ansicht &gt; Bilddateien zuordnen&quot; öffnen</translation>
    </message>
    <message>
        <source>Ignore the .TIF image. Open just the ENF file</source>
        <translation>.TIF-Bild ignorieren. Nur die ENF-Datei öffnen</translation>
    </message>
</context>
<context>
    <name>CLanguageSettingsDlg</name>
    <message>
        <source>Language Settings</source>
        <translation>Spracheinstellungen</translation>
    </message>
    <message>
        <source>Choose language</source>
        <translation>Sprache wählen</translation>
    </message>
</context>
<context>
    <name>CTaskDlg</name>
    <message>
        <source>Task Window</source>
        <translation>Task-Fenster</translation>
    </message>
    <message>
        <source>Open recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Scan Music</source>
        <translation>Noten scannen</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>Dateien suchen</translation>
    </message>
    <message>
        <source>Recognition</source>
        <translation>Erkennung</translation>
    </message>
    <message>
        <source>Image Editor</source>
        <translation>Bildeditor</translation>
    </message>
    <message>
        <source>New Score</source>
        <translation>Neue Partitur</translation>
    </message>
    <message>
        <source>Import MIDI File</source>
        <translation>MIDI-Datei importieren</translation>
    </message>
    <message>
        <source>Open at any time with </source>
        <translation>Jederzeit zu öffnen mit </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Playback</source>
        <translation>&amp;Wiedergabe</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>&amp;Palettes</source>
        <translation>&amp;Paletten</translation>
    </message>
    <message>
        <source>Reset Palettes</source>
        <translation>Paletten zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Set Voice</source>
        <translation>&amp;Stimme festlegen</translation>
    </message>
    <message>
        <source>&amp;Line Width</source>
        <translation>&amp;Linienstärke</translation>
    </message>
    <message>
        <source>&amp;Symbol Locator</source>
        <translation>&amp;Symbolsuche</translation>
    </message>
    <message>
        <source>&amp;Zoom</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>Scan View Window</source>
        <translation>Scan-Ansichtsfenster</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About </source>
        <translation>&amp;Über </translation>
    </message>
    <message>
        <source>Task Window...</source>
        <translation>Task-Fenster...</translation>
    </message>
    <message>
        <source>Scan Score</source>
        <translation>Partitur scannen</translation>
    </message>
    <message>
        <source>Image Recognition</source>
        <translation>Bilderkennung</translation>
    </message>
    <message>
        <source>Image Editor</source>
        <translation>Bildeditor</translation>
    </message>
    <message>
        <source>Open Recent Score</source>
        <translation>Zuletzt geöffnete Partitur öffnen</translation>
    </message>
    <message>
        <source>Browse for Score</source>
        <translation>Nach Partitur suchen</translation>
    </message>
    <message>
        <source>New Score</source>
        <translation>Neue Partitur</translation>
    </message>
    <message>
        <source>MIDI to Score</source>
        <translation>MIDI in Partitur</translation>
    </message>
    <message>
        <source>Open MIDI file</source>
        <translation>MIDI-Datei öffnen</translation>
    </message>
</context>
</TS>
