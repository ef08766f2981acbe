// words-hr.js: the page's words in Croatian, the table "hr" of WORDS
// (words.js), in the terms of Croatian school mathematics, which are not
// Serbian's, as Croatia's e-textbooks write them (Edutorij, "Međusobni
// položaji pravaca i ravnina u prostoru") and Proleksis enciklopedija
// ("trokut"):
//
//   Serbian              Croatian           Serbian             Croatian
//   trougao              trokut             teme (trougla)      vrh (trokuta)
//   tačka                točka              stranica, ivica     stranica, brid
//   duž                  dužina             prava               pravac
//   presek               presjek            ravan               ravnina
//   prodor (prave)       probodište         ugao                kut
//   osa                  os                 koordinatni sistem  koordinatni sustav
//   rastojanje           udaljenost         jednačina           jednadžba
//   paralelan            usporedan          normala             okomica
//   proizvod (vektorski) umnožak            zbir                zbroj
//   taster, dugme        tipka, gumb        link                poveznica
//   ekran                zaslon             pregledač, računar  preglednik, računalo
//
// Ijekavian (presjek, cijeli, lijevo), as Croatian is written.
WORDS.hr = {
  lang: "hr",
  languageName: "Hrvatski",
  language: "Jezik · Language",
  title: "Kolvanta",
  noScript: "Za rad Kolvante potreban je JavaScript.",
  description: "Kolvanta, lekcija iz geometrije prostora: pomičite trokut i dužinu u prostoru i pogledajte sijeku li se i gdje. Jedna stranica, bez interneta, na hrvatskom, srpskom i engleskom.",
  intro: "Siječe li dužina QR trokut ABC? Pomičite točke i okrećite sliku.",
  fullscreen: "Cijeli zaslon",
  leaveFullscreen: "Izađi iz cijelog zaslona",
  picture: "Slika Kolvante: trokut i dužina",
  ended: "Program je završio s radom.",
  again: "Pokreni ponovno",
  pointsLabel: "Točka koju pomičete",
  select: "Odabire točku {0}, kao klik na njezinu oznaku na lijevoj ploči",
  movesLabel: "Pomaknite je za jednu desetinu",
  "label.KeyQ": "x +0.1 (tipka Q)",
  "title.KeyQ": "Pomiče odabranu točku za +0.1 po osi x (tipka Q)",
  "label.KeyW": "y +0.1 (tipka W)",
  "title.KeyW": "Pomiče odabranu točku za +0.1 po osi y, prema gore (tipka W)",
  "label.KeyE": "z +0.1 (tipka E)",
  "title.KeyE": "Pomiče odabranu točku za +0.1 po osi z, prema vama (tipka E)",
  "label.KeyA": "x −0.1 (tipka A)",
  "title.KeyA": "Pomiče odabranu točku za −0.1 po osi x (tipka A)",
  "label.KeyS": "y −0.1 (tipka S)",
  "title.KeyS": "Pomiče odabranu točku za −0.1 po osi y, prema dolje (tipka S)",
  "label.KeyD": "z −0.1 (tipka D)",
  "title.KeyD": "Pomiče odabranu točku za −0.1 po osi z, od vas (tipka D)",
  turnsLabel: "Zakrenite sliku za 2° ili povucite preko nje",
  "label.ArrowUp": "Zakreni prema gore (tipka strelica gore)",
  "title.ArrowUp": "Zakreće sliku oko osi X, gornji dio od vas (tipka ↑)",
  "label.ArrowDown": "Zakreni prema dolje (tipka strelica dolje)",
  "title.ArrowDown": "Zakreće sliku oko osi X, gornji dio prema vama (tipka ↓)",
  "label.ArrowLeft": "Zakreni ulijevo (tipka strelica lijevo)",
  "title.ArrowLeft": "Zakreće sliku oko osi Y, prednja strana ulijevo (tipka ←)",
  "label.ArrowRight": "Zakreni udesno (tipka strelica desno)",
  "title.ArrowRight": "Zakreće sliku oko osi Y, prednja strana udesno (tipka →)",
  demo: "Demo",
  "label.KeyB": "Demo: demonstracija (tipka B)",
  "title.KeyB": "Pokreće ili zaustavlja demonstraciju (tipka B)",
  coordinates: "Koordinate",
  point: "Točka",
  turnX: "Zakret oko osi X",
  turnY: "Zakret oko osi Y",
  sceneLink: "Poveznica na ovu scenu",
  copyLink: "Kopiraj poveznicu",
  copied: "Poveznica je kopirana.",
  notCopied: "Poveznica se ovdje ne može kopirati: kliknite je desnom tipkom miša " +
             "(ili zadržite prst na njoj) i kopirajte je odande.",
  savePicture: "Spremi sliku",
  savePictureTitle: "Sprema sliku kakva je sada, kao kolvanta.png",
  changes: "Promjene odgovora",
  frameHeading: "kadar {0}",
  keys: "Tipke i miš",
  keyOrMouse: "Tipka ili miš",
  whatItDoes: "Što radi",
  handleClick: "Klik ili dodir na oznaku točke na lijevoj ploči",
  handleClickDoes: "odabire <b>A</b>, <b>B</b>, <b>C</b>, <b>Q</b> ili <b>R</b>",
  keysQA: "pomiče odabranu točku za +0.1 / −0.1 po osi x",
  keysWS: "za +0.1 / −0.1 po osi y (gore / dolje)",
  keysED: "za +0.1 / −0.1 po osi z (prema vama / od vas)",
  keysUpDown: "zakreće sliku oko osi X, 2° po pritisku",
  keysLeftRight: "zakreće sliku oko osi Y, 2° po pritisku",
  drag: "Povlačenje preko slike",
  dragDoes: "zakreće je kao strelice, 2° po koraku prsta ili miša",
  keyB: "pokreće ili zaustavlja demonstraciju",
  keyEsc: "završava program (na cijelom zaslonu najprije izlazi iz cijelog zaslona)",
  held: "Zadržane tipke i zadržani gumbi ponavljaju se. Tipke rade dok je fokus na " +
        "slici ili na nekom od gumba.",
  noWasm: "Ovaj preglednik ne može pokrenuti Kolvantu: nema WebAssembly ili je on isključen.",
  noWebgl: "Ovaj preglednik ne može nacrtati sliku Kolvante: nema WebGL.",
  webglOff: "Ovaj preglednik ne može nacrtati sliku Kolvante: WebGL je isključen ili " +
            "blokiran na ovom računalu. Uključite hardversko ubrzanje (grafičko ubrzanje) " +
            "u postavkama preglednika i ponovno ga pokrenite ili pokušajte s drugim " +
            "preglednikom.",
  notStarted: "Ovaj preglednik nije uspio pokrenuti Kolvantu.",
  otherBrowser: " Pokušajte s drugim preglednikom: noviji Firefox, Chrome, Edge ili Safari.",
  unread: "Scena iz poveznice ne može se pročitati kod „{0}“: {1}. Prikazana je početna " +
          "scena.",
  "fault.1": "svaki je dio ime, znak „=“ i vrijednost",
  "fault.2": "imena su A, B, C, Q, R, x, y i p",
  "fault.3": "to se ime već pojavilo",
  "fault.4": "točka se zadaje s tri broja, x,y,z",
  "fault.5": "broj je izvan raspona od −{0} do {0}",
  "fault.6": "zakret je cijeli broj stupnjeva od 0 do 720",
  "fault.7": "odabrana točka je A, B, C, Q ili R",
  // The meeting marked, the working shown, the answer spoken.
  showMeeting: "Označi presjek",
  showMeetingTitle: "Označava na slici gdje dužina siječe trokut, s koordinatama",
  pictureAbout: "Trokut A B C i dužina Q R u prostoru, zakrenuti kako kažu zakreti pokraj slike; boja trokuta pokazuje odgovor. Tipke na slici: Q i A, W i S, E i D pomiču odabranu točku po osima x, y i z; strelice zakreću sliku; B pokreće demonstraciju.",
  spokenNone: "Dužina ne siječe trokut.",
  spokenPoint: "Dužina siječe trokut u jednoj točki, {0}.",
  spokenPiece: "Dužina i trokut imaju zajednički dio, od {0} do {1}.",
  whyHeading: "Zašto: račun",
  whyPlane: "Ravnina trokuta ABC. Njezin vektor normale je n = (B − A) × (C − A) = {0}, a njezina jednadžba n · X = n · A glasi {1}. „Iznad” je strana na koju pokazuje n.",
  whyNoPlane: "A, B i C leže na jednom pravcu: (B − A) × (C − A) = (0, 0, 0). Ne određuju ravninu i nema trokuta koji bi dužina sjekla.",
  whyAbove: "{0} je iznad ravnine: n · {0} − n · A = {1}, više od 0.",
  whyBelow: "{0} je ispod ravnine: n · {0} − n · A = {1}, manje od 0.",
  whyIn: "{0} leži u ravnini: n · {0} − n · A = 0.",
  whyCross: "Dakle, dužina QR doseže ravninu, za t = {0}: Q + t (R − Q) = {1}.",
  whyTooShort: "Q i R su s iste strane ravnine: pravac QR sjekao bi ravninu za t = {0}, u točki {1}, ali t nije između 0 i 1, pa je dužina prekratka da do nje dopre.",
  whyParallel: "Q i R jednako su udaljene od ravnine: dužina je usporedna s njom i nikad je ne doseže.",
  whyInPlane: "Q i R obje leže u ravnini, pa dužina može sjeći trokut samo u njoj.",
  whereInside: "Ta je točka unutar trokuta.",
  whereEdge: "Ta točka leži na stranici {0} trokuta.",
  whereVertex: "Ta je točka vrh {0} trokuta.",
  whereOutside: "Ta je točka izvan trokuta.",
  whyShareNone: "Nemaju zajedničkih točaka u ravnini.",
  whySharePoint: "Imaju jednu zajedničku točku u ravnini, {0}.",
  whySharePiece: "Imaju zajednički dio u ravnini, od {0} do {1}.",
  whyNone: "Dakle, dužina i trokut nemaju zajedničkih točaka.",
  whyPoint: "Dakle, dužina siječe trokut u jednoj točki, {0}.",
  whyPiece: "Dakle, dužina i trokut imaju zajednički dio, od {0} do {1}.",
  // Klasični slučajevi, upisane koordinate, poništavanje i ponavljanje.
  cases: "Klasični slučajevi",
  casesIntro: "Svaki odjednom postavlja cijelu scenu: točke, zakrete i odabranu točku.",
  "case.pierce": "Probada trokut",
  "case.vertex": "Kroz vrh",
  "case.edge": "Kroz stranicu",
  "case.ends": "Završava na trokutu",
  "case.parallel": "Usporedna s ravninom",
  "case.across": "Leži u ravnini, preko trokuta",
  "case.along": "Leži u ravnini, uz stranicu",
  "case.beside": "Leži u ravnini, pokraj trokuta",
  "case.short": "Prekratka: siječe samo njezin pravac",
  coordinateOf: "{0} točke {1}",
  typedRefused: "{1} ne može biti „{0}“:",
  typedNotNumber: "to nije broj kako ga stranica piše: znamenke, s „.“ ispred decimala, " +
                  "na primjer -1.25.",
  typedBeyond: "to je izvan raspona od −{0} do {0}.",
  typedStays: "Scena je ostala kakva je bila.",
  typing: "Koordinata upisana u Koordinate",
  typingDoes: "postavlja svoju točku tipkom Enter ili pri izlasku iz polja; ↑ / ↓ u polju " +
              "mijenjaju je za 0.1, Esc vraća upisano",
  stepsLabel: "Vaši koraci",
  undo: "Poništi",
  undoTitle: "Poništava vaš posljednji korak (Ctrl+Z, ⌘Z na Macintoshu)",
  redo: "Ponovi",
  redoTitle: "Ponavlja poništeni korak (Ctrl+Shift+Z ili Ctrl+Y, ⌘⇧Z na Macintoshu)",
  keyUndo: "poništava vaš posljednji korak: pritisak tipke ili gumba, zadržanu tipku, " +
           "upisanu vrijednost, slučaj, odabir točke, povlačenje, cijelu demonstraciju " +
           "(⌘Z na Macintoshu)",
  keyRedo: "ponavlja poništeni korak (⌘⇧Z na Macintoshu)",
};
