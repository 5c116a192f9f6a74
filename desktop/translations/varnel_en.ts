<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>Lab</name>
    <message>
        <source>Frame merken (Gerät mit Fokus)</source>
        <translation>Keep frame (focused device)</translation>
    </message>
    <message>
        <source>128 × 64 · 1 Bit · 1024 Byte · effektiv %1× · vollständig zentriert</source>
        <translation>128 × 64 · 1 bit · 1024 bytes · effective %1× · fully centred</translation>
    </message>
    <message>
        <source>1:1 physisch</source>
        <translation>1:1 physical</translation>
    </message>
    <message>
        <source>2× MENU: Sound · 3×: Sperre · %1: RESET</source>
        <translation>2× MENU: sound · 3×: lock · %1: RESET</translation>
    </message>
    <message>
        <source>ANSICHT</source>
        <translation>VIEW</translation>
    </message>
    <message>
        <source>Akku lädt</source>
        <translation>Battery charging</translation>
    </message>
    <message>
        <source>Akku niedrig</source>
        <translation>Battery low</translation>
    </message>
    <message>
        <source>Alle Geräte…</source>
        <translation>All devices…</translation>
    </message>
    <message>
        <source>Animationen</source>
        <translation>Animations</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Aufnahme</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Bild des Geräts mit Fokus oder aller Geräte</source>
        <translation>Picture of the focused device or of all devices</translation>
    </message>
    <message>
        <source>Bluetooth getrennt</source>
        <translation>Bluetooth disconnected</translation>
    </message>
    <message>
        <source>Bluetooth verbunden</source>
        <translation>Bluetooth connected</translation>
    </message>
    <message>
        <source>C-Array, Seitenreihenfolge</source>
        <translation>C array, page order</translation>
    </message>
    <message>
        <source>Das Gerät mit Fokus als animiertes GIF aufnehmen (%1), auf simulierter Zeit</source>
        <translation>Record the focused device as an animated GIF (%1), on simulated time</translation>
    </message>
    <message>
        <source>Das Mesh neu starten und als Szenario aufnehmen (%1)</source>
        <translation>Restart the mesh and record it as a scenario (%1)</translation>
    </message>
    <message>
        <source>Demo-Kanaele wiederherstellen</source>
        <translation>Restore demo channels</translation>
    </message>
    <message>
        <source>Den neuesten Moment im Blick behalten; Verschieben schaltet es aus</source>
        <translation>Keep the newest moment in view; panning switches it off</translation>
    </message>
    <message>
        <source>ENTER (Druck auf den Joystick)</source>
        <translation>ENTER (a press on the joystick)</translation>
    </message>
    <message>
        <source>Ein Ereignis: Druck auf den Joystick (SW2), keine zweite physische ENTER-Taste.</source>
        <translation>One event: a press on the joystick (SW2), no second physical ENTER key.</translation>
    </message>
    <message>
        <source>Ereignisstatus normalisieren</source>
        <translation>Normalise event status</translation>
    </message>
    <message>
        <source>FUNKVERLAUF</source>
        <translation>RADIO TIMELINE</translation>
    </message>
    <message>
        <source>Folgen</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>Frame kopieren als…</source>
        <translation>Copy frame as…</translation>
    </message>
    <message>
        <source>Frame merken</source>
        <translation>Keep frame</translation>
    </message>
    <message>
        <source>Frame speichern als…</source>
        <translation>Save frame as…</translation>
    </message>
    <message>
        <source>Funkfehler</source>
        <translation>Radio error</translation>
    </message>
    <message>
        <source>Funkprotokoll speichern…</source>
        <translation>Save radio log…</translation>
    </message>
    <message>
        <source>GERÄT MIT FOKUS — ANSICHT</source>
        <translation>FOCUSED DEVICE — VIEW</translation>
    </message>
    <message>
        <source>GIF</source>
        <translation>GIF</translation>
    </message>
    <message>
        <source>GIF (Gerät mit Fokus)</source>
        <translation>GIF (focused device)</translation>
    </message>
    <message>
        <source>GPS-Kurs: Bewegung (SIM)</source>
        <translation>GPS course: moving (SIM)</translation>
    </message>
    <message>
        <source>GPS-Kurs: Stillstand (SIM)</source>
        <translation>GPS course: stationary (SIM)</translation>
    </message>
    <message>
        <source>GPS-Kurs: veraltet (SIM)</source>
        <translation>GPS course: stale (SIM)</translation>
    </message>
    <message>
        <source>GPS: kein Fix (SIM)</source>
        <translation>GPS: no fix (SIM)</translation>
    </message>
    <message>
        <source>Gerät mit Fokus…</source>
        <translation>Focused device…</translation>
    </message>
    <message>
        <source>Geänderte Seiten markieren</source>
        <translation>Mark changed pages</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>Jetzt neu bauen</source>
        <translation>Rebuild now</translation>
    </message>
    <message>
        <source>Joystick</source>
        <translation>Joystick</translation>
    </message>
    <message>
        <source>KARTE</source>
        <translation>MAP</translation>
    </message>
    <message>
        <source>Karte einpassen</source>
        <translation>Fit the map</translation>
    </message>
    <message>
        <source>Keine Funkaktivität (+5 min)</source>
        <translation>No radio activity (+5 min)</translation>
    </message>
    <message>
        <source>Klick auf einen Balken im Funkverlauf zeigt das Paket.</source>
        <translation>A click on a bar in the radio timeline shows the packet.</translation>
    </message>
    <message>
        <source>Knoten suchen</source>
        <translation>Find a node</translation>
    </message>
    <message>
        <source>Knoten suchen (%1)</source>
        <translation>Find a node (%1)</translation>
    </message>
    <message>
        <source>MENU / Zurück</source>
        <translation>MENU / Back</translation>
    </message>
    <message>
        <source>MENU K1, P0.08: 1x Zurück, 2x Sound, 3x Tastensperre innerhalb 1,2 s.</source>
        <translation>MENU K1, P0.08: 1x back, 2x sound, 3x key lock within 1.2 s.</translation>
    </message>
    <message>
        <source>MENU: 1× Zurück, 2× Sound, 3× Tastensperre</source>
        <translation>MENU: 1× back, 2× sound, 3× key lock</translation>
    </message>
    <message>
        <source>Mesh öffnen…</source>
        <translation>Open mesh…</translation>
    </message>
    <message>
        <source>März −1s</source>
        <translation>March −1s</translation>
    </message>
    <message>
        <source>Neue Nachricht</source>
        <translation>New message</translation>
    </message>
    <message>
        <source>Normaler Reset (K2). Einstellungen bleiben erhalten. Kein Factory Reset.</source>
        <translation>Normal reset (K2). Settings are kept. No factory reset.</translation>
    </message>
    <message>
        <source>Nächstes Gerät</source>
        <translation>Next device</translation>
    </message>
    <message>
        <source>OLED als animiertes GIF aufnehmen (%1), auf simulierter Zeit.</source>
        <translation>Record the OLED as an animated GIF (%1), on simulated time.</translation>
    </message>
    <message>
        <source>Okt −1s</source>
        <translation>Oct −1s</translation>
    </message>
    <message>
        <source>Panel blau</source>
        <translation>Panel blue</translation>
    </message>
    <message>
        <source>Panel weiß</source>
        <translation>Panel white</translation>
    </message>
    <message>
        <source>Panel zweifarbig (gelb/blau)</source>
        <translation>Panel two-colour (yellow/blue)</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pausiert: +1 ms (ein Tick)</source>
        <translation>Paused: +1 ms (one tick)</translation>
    </message>
    <message>
        <source>Pausiert: +100 ms</source>
        <translation>Paused: +100 ms</translation>
    </message>
    <message>
        <source>Pausiert: Gerätezeit 100 ms weiter (%1)</source>
        <translation>Paused: device time 100 ms on (%1)</translation>
    </message>
    <message>
        <source>Pausiert: Gerätezeit einen Tick (1 ms) weiter (%1)</source>
        <translation>Paused: device time one tick (1 ms) on (%1)</translation>
    </message>
    <message>
        <source>Pixelraster</source>
        <translation>Pixel grid</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Public fehlt (SIM)</source>
        <translation>Public missing (SIM)</translation>
    </message>
    <message>
        <source>RESET (Einstellungen erhalten)</source>
        <translation>RESET (settings kept)</translation>
    </message>
    <message>
        <source>RESET (Gerät mit Fokus)</source>
        <translation>RESET (focused device)</translation>
    </message>
    <message>
        <source>RX-Langtext Teil 1 (SIM)</source>
        <translation>RX long text part 1 (SIM)</translation>
    </message>
    <message>
        <source>RX-Langtext Teil 2 (SIM)</source>
        <translation>RX long text part 2 (SIM)</translation>
    </message>
    <message>
        <source>RX-Paket</source>
        <translation>RX packet</translation>
    </message>
    <message>
        <source>Rauschpegel hoch (SIM)</source>
        <translation>Noise level high (SIM)</translation>
    </message>
    <message>
        <source>Rauschpegel ruhig (SIM)</source>
        <translation>Noise level quiet (SIM)</translation>
    </message>
    <message>
        <source>Rauschpegel unbekannt (SIM)</source>
        <translation>Noise level unknown (SIM)</translation>
    </message>
    <message>
        <source>SIMULATION · keine Geräteverbindung · kein echter Funkverkehr</source>
        <translation>SIMULATION · no device connection · no real radio traffic</translation>
    </message>
    <message>
        <source>SIMULATION: Frame gespeichert: %1</source>
        <translation>SIMULATION: frame saved: %1</translation>
    </message>
    <message>
        <source>SIMULATION: Frame in der Zwischenablage</source>
        <translation>SIMULATION: frame on the clipboard</translation>
    </message>
    <message>
        <source>SIMULATION: PNG gespeichert: %1</source>
        <translation>SIMULATION: PNG saved: %1</translation>
    </message>
    <message>
        <source>SIMULATION: kein Knoten „%1“</source>
        <translation>SIMULATION: no node “%1”</translation>
    </message>
    <message>
        <source>STARTANIMATION</source>
        <translation>START ANIMATION</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Schnappschuss</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>Seitenbänder</source>
        <translation>Page bands</translation>
    </message>
    <message>
        <source>Setzen</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Simulierte Zeit anhalten (%1)</source>
        <translation>Stop simulated time (%1)</translation>
    </message>
    <message>
        <source>Sitzung als Szenario aufnehmen (%1); %2: Schnappschuss.</source>
        <translation>Record the session as a scenario (%1); %2: snapshot.</translation>
    </message>
    <message>
        <source>Sommer</source>
        <translation>Summer</translation>
    </message>
    <message>
        <source>Suchen …</source>
        <translation>Search …</translation>
    </message>
    <message>
        <source>TESTEREIGNIS</source>
        <translation>TEST EVENT</translation>
    </message>
    <message>
        <source>TESTEREIGNISSE — SIMULIERT</source>
        <translation>TEST EVENTS — SIMULATED</translation>
    </message>
    <message>
        <source>TX-Fehler aktiv (SIM)</source>
        <translation>TX failure on (SIM)</translation>
    </message>
    <message>
        <source>TX-Fehler aus (SIM)</source>
        <translation>TX failure off (SIM)</translation>
    </message>
    <message>
        <source>TX-Paket</source>
        <translation>TX packet</translation>
    </message>
    <message>
        <source>Tastenkürzel</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>Testereignis</source>
        <translation>Test event</translation>
    </message>
    <message>
        <source>Testereignis…</source>
        <translation>Test event…</translation>
    </message>
    <message>
        <source>UTC-Epoch:</source>
        <translation>UTC epoch:</translation>
    </message>
    <message>
        <source>Voriges Gerät</source>
        <translation>Previous device</translation>
    </message>
    <message>
        <source>WIO L1 PRO · HARDWARETASTEN</source>
        <translation>WIO L1 PRO · HARDWARE KEYS</translation>
    </message>
    <message>
        <source>Weiches Leuchten</source>
        <translation>Soft glow</translation>
    </message>
    <message>
        <source>Winter</source>
        <translation>Winter</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source> (aus)</source>
        <translation> (off)</translation>
    </message>
    <message>
        <source> im Mittel</source>
        <translation> on average</translation>
    </message>
    <message>
        <source> und </source>
        <translation> and </translation>
    </message>
    <message>
        <source> · Reichweite%1 %2</source>
        <translation> · range%1 %2</translation>
    </message>
    <message>
        <source>%1 gehört in eine Datei auf .%2</source>
        <translation>%1 belongs in a file ending in .%2</translation>
    </message>
    <message>
        <source>%1 geändert; während einer Aufnahme nicht neu gestartet</source>
        <translation>%1 changed; not restarted during a recording</translation>
    </message>
    <message>
        <source>%1 gibt es schon. Ersetzen?</source>
        <translation>%1 exists already. Replace it?</translation>
    </message>
    <message>
        <source>%1 von %2 Eingaben</source>
        <translation>%1 of %2 inputs</translation>
    </message>
    <message>
        <source>%1: Klick oder Tab gibt diesem Gerät die Tasten</source>
        <translation>%1: a click or Tab gives this device the keys</translation>
    </message>
    <message>
        <source>%1: hat keinen mesh:-Abschnitt</source>
        <translation>%1: has no mesh: section</translation>
    </message>
    <message>
        <source>1:1 physisch nicht möglich: der Bildschirm meldet keine brauchbare DPI · effektiv %1×</source>
        <translation>1:1 physical not possible: the screen reports no usable DPI · effective %1×</translation>
    </message>
    <message>
        <source>1:1 physisch · %1 × %2 mm · Faktor %3 · %4 dpi</source>
        <translation>1:1 physical · %1 × %2 mm · factor %3 · %4 dpi</translation>
    </message>
    <message>
        <source>Ankündigung</source>
        <translation>advert</translation>
    </message>
    <message>
        <source>Antwort auf %1 Nr. %2</source>
        <translation>answer to %1 no. %2</translation>
    </message>
    <message>
        <source>Aufnahme verwerfen?</source>
        <translation>Discard the recording?</translation>
    </message>
    <message>
        <source>Baue neu … (%1)</source>
        <translation>Rebuilding … (%1)</translation>
    </message>
    <message>
        <source>Behalten lässt den Zwischenstand in %1.</source>
        <translation>Keeping it leaves the autosave in %1.</translation>
    </message>
    <message>
        <source>Build fehlgeschlagen: %1 (Klick: Build-Protokoll)</source>
        <translation>Build failed: %1 (click: build log)</translation>
    </message>
    <message>
        <source>Datei ersetzen?</source>
        <translation>Replace file?</translation>
    </message>
    <message>
        <source>Die Aufnahme ist nicht gespeichert. Verwerfen?</source>
        <translation>The recording is not saved. Discard it?</translation>
    </message>
    <message>
        <source>Funkverlauf: Klick auf einen Balken zeigt das Paket · Mausrad (auch mit Strg): Zeit zoomen · Ziehen oder Umschalt+Mausrad: verschieben · Doppelklick: die letzten 30 s</source>
        <translation>Radio timeline: a click on a bar shows its packet · wheel (also with Ctrl): zoom the time · drag or Shift+wheel: scroll · double click: the last 30 s</translation>
    </message>
    <message>
        <source>Gerät startet: Tasten gehen bis zum Ende der Startanimation an sie | </source>
        <translation>Device starting: keys go to its start animation until it ends | </translation>
    </message>
    <message>
        <source>Kopie, </source>
        <translation>copy, </translation>
    </message>
    <message>
        <source>MENU: %1 %2 – wartet auf weitere (1,2 s)</source>
        <translation>MENU: %1 %2 – waiting for more (1.2 s)</translation>
    </message>
    <message>
        <source>Markiert x %1 · y %2</source>
        <translation>Marked x %1 · y %2</translation>
    </message>
    <message>
        <source>Mesh läuft weiter: %1</source>
        <translation>Mesh runs on: %1</translation>
    </message>
    <message>
        <source>Mesh neu gestartet aus %1</source>
        <translation>Mesh restarted from %1</translation>
    </message>
    <message>
        <source>Mesh-Datei öffnen</source>
        <translation>Open mesh file</translation>
    </message>
    <message>
        <source>Mesh-Szenarien (*.yaml *.yml)</source>
        <translation>Mesh scenarios (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>Neu gebaut in %1 · %2 Pixel geändert, markiert %3</source>
        <translation>Rebuilt in %1 · %2 pixels changed, marked %3</translation>
    </message>
    <message>
        <source>Neu gebaut in %1 · neuer Stand startet …</source>
        <translation>Rebuilt in %1 · the new build starts …</translation>
    </message>
    <message>
        <source>Neuer Stand %1 %2; dieses Fenster läuft weiter</source>
        <translation>New build %1 %2; this window runs on</translation>
    </message>
    <message>
        <source>Neuer Stand nicht gestartet: %1 nicht geschrieben (%2)</source>
        <translation>New build not started: %1 not written (%2)</translation>
    </message>
    <message>
        <source>Paket %1 Nr. %2</source>
        <translation>Packet %1 no. %2</translation>
    </message>
    <message>
        <source>Pausiert – Zeit steht, MENU-Fenster schließt erst nach dem Fortsetzen</source>
        <translation>Paused – time stands still, the MENU window closes only after going on</translation>
    </message>
    <message>
        <source>SIMULATION: %1 hat keinen mesh:-Abschnitt</source>
        <translation>SIMULATION: %1 has no mesh: section</translation>
    </message>
    <message>
        <source>SIMULATION: Aufnahme gespeichert: %1</source>
        <translation>SIMULATION: recording saved: %1</translation>
    </message>
    <message>
        <source>SIMULATION: Aufnahme gespeichert; vorhandene Schnappschüsse bleiben, neue heißen: %1</source>
        <translation>SIMULATION: recording saved; existing snapshots stay, new ones are named: %1</translation>
    </message>
    <message>
        <source>SIMULATION: Aufnahme nicht gespeichert: %1 (Zwischenstand: %2)</source>
        <translation>SIMULATION: recording not saved: %1 (autosave: %2)</translation>
    </message>
    <message>
        <source>SIMULATION: Aufnahme nicht gespeichert; Zwischenstand: %1</source>
        <translation>SIMULATION: recording not saved; autosave: %1</translation>
    </message>
    <message>
        <source>SIMULATION: Frame nicht gespeichert: %1</source>
        <translation>SIMULATION: frame not saved: %1</translation>
    </message>
    <message>
        <source>SIMULATION: Frame nicht gespeichert: %1 (%2)</source>
        <translation>SIMULATION: frame not saved: %1 (%2)</translation>
    </message>
    <message>
        <source>SIMULATION: Funkprotokoll gespeichert: %1</source>
        <translation>SIMULATION: radio log saved: %1</translation>
    </message>
    <message>
        <source>SIMULATION: Funkprotokoll nicht gespeichert: %1</source>
        <translation>SIMULATION: radio log not saved: %1</translation>
    </message>
    <message>
        <source>SIMULATION: GIF gespeichert: %1</source>
        <translation>SIMULATION: GIF saved: %1</translation>
    </message>
    <message>
        <source>SIMULATION: GIF nach %1 Minuten angehalten (längste Aufnahme); bitte speichern</source>
        <translation>SIMULATION: GIF stopped after %1 minutes (longest recording); please save</translation>
    </message>
    <message>
        <source>SIMULATION: GIF nicht gespeichert: %1</source>
        <translation>SIMULATION: GIF not saved: %1</translation>
    </message>
    <message>
        <source>SIMULATION: Mesh-Fenster nicht gestartet: %1</source>
        <translation>SIMULATION: mesh window not started: %1</translation>
    </message>
    <message>
        <source>SIMULATION: PNG nicht gespeichert: %1 (%2)</source>
        <translation>SIMULATION: PNG not saved: %1 (%2)</translation>
    </message>
    <message>
        <source>SIMULATION: Schnappschuss %1 in der Aufnahme</source>
        <translation>SIMULATION: snapshot %1 in the recording</translation>
    </message>
    <message>
        <source>SIMULATION: Sitzung nicht gespeichert: %1 (%2)</source>
        <translation>SIMULATION: session not saved: %1 (%2)</translation>
    </message>
    <message>
        <source>SIMULATION: Zwischenstand nicht gespeichert: %1 (%2)</source>
        <translation>SIMULATION: autosave not saved: %1 (%2)</translation>
    </message>
    <message>
        <source>Signal %1</source>
        <translation>signal %1</translation>
    </message>
    <message>
        <source>Sprung %1</source>
        <translation>hop %1</translation>
    </message>
    <message>
        <source>Tasten: %1 · %2 s · %3 Übertragungen · %4</source>
        <translation>Keys: %1 · %2 s · %3 transmissions · %4</translation>
    </message>
    <message>
        <source>UTC %1 | Anzeige %2 (%3)</source>
        <translation>UTC %1 | display %2 (%3)</translation>
    </message>
    <message>
        <source>Vergleich: %1 Pixel anders (%2 neu an, %3 neu aus)</source>
        <translation>Comparison: %1 pixels differ (%2 newly on, %3 newly off)</translation>
    </message>
    <message>
        <source>Ziehen: Knoten verschieben, auf freier Fläche die Karte · Rad: Zoom · Rechtsklick: Funk aus/an · Klick auf ein Gerät: Tasten dorthin · %1: einpassen</source>
        <translation>Drag: move a node, on free ground the map · wheel: zoom · right click: radio off/on · click on a device: keys to it · %1: fit</translation>
    </message>
    <message>
        <source>Zwischenstand: %1</source>
        <translation>Autosave: %1</translation>
    </message>
    <message>
        <source>abgestürzt (%1)</source>
        <translation>crashed (%1)</translation>
    </message>
    <message>
        <source>an</source>
        <translation>on</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>beendet mit Status %1</source>
        <translation>ended with status %1</translation>
    </message>
    <message>
        <source>beim Nachspielen nach %1</source>
        <translation>while replaying, after %1</translation>
    </message>
    <message>
        <source>beim Start</source>
        <translation>at its start</translation>
    </message>
    <message>
        <source>bis zur nächsten Eingabe</source>
        <translation>until the next input</translation>
    </message>
    <message>
        <source>dx %1 · dy %2 · Rechteck %3 × %4 von (%5, %6) bis (%7, %8)</source>
        <translation>dx %1 · dy %2 · rectangle %3 × %4 from (%5, %6) to (%7, %8)</translation>
    </message>
    <message>
        <source>gegen den übergebenen Moment, bis ein Gerät weiterzeichnet</source>
        <translation>against the handed-over moment, until a device draws on</translation>
    </message>
    <message>
        <source>gehört</source>
        <translation>heard</translation>
    </message>
    <message>
        <source>gehört: %1</source>
        <translation>heard: %1</translation>
    </message>
    <message>
        <source>gesendet von %1, %2–%3 s</source>
        <translation>sent by %1, %2–%3 s</translation>
    </message>
    <message>
        <source>nach %1 s ohne erstes Bild beendet</source>
        <translation>ended after %1 s without a first frame</translation>
    </message>
    <message>
        <source>nicht gestartet (%1)</source>
        <translation>not started (%1)</translation>
    </message>
    <message>
        <source>niemand</source>
        <translation>nobody</translation>
    </message>
    <message>
        <source>noch in der Luft</source>
        <translation>still on the air</translation>
    </message>
    <message>
        <source>sendete selbst</source>
        <translation>was sending itself</translation>
    </message>
    <message>
        <source>siehe Build-Protokoll</source>
        <translation>see the build log</translation>
    </message>
    <message>
        <source>verloren: %1</source>
        <translation>lost: %1</translation>
    </message>
    <message>
        <source>x %1 · y %2 · Seite %3 · Byte %4 = 0x%5 · Bit %6 · %7</source>
        <translation>x %1 · y %2 · page %3 · byte %4 = 0x%5 · bit %6 · %7</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Behalten</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>Build-Protokoll</source>
        <translation>Build log</translation>
    </message>
    <message>
        <source>Der bisherige Inhalt geht verloren.</source>
        <translation>Its present content is lost.</translation>
    </message>
    <message>
        <source>Discovery-Anfrage</source>
        <translation>discovery request</translation>
    </message>
    <message>
        <source>Ersetzen</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Klick</source>
        <translation>click</translation>
    </message>
    <message>
        <source>Klicks</source>
        <translation>clicks</translation>
    </message>
    <message>
        <source>Kollision</source>
        <translation>collision</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>verloren</source>
        <translation>lost</translation>
    </message>
    <message>
        <source>● AUFNAHME %1:%2,%3</source>
        <translation>● RECORDING %1:%2.%3</translation>
    </message>
    <message>
        <source>C-Array, Zeilen, MSB links</source>
        <translation>C array, rows, MSB left</translation>
    </message>
    <message>
        <source>C-Array, Zeilen, LSB links</source>
        <translation>C array, rows, LSB left</translation>
    </message>
</context>
</TS>
