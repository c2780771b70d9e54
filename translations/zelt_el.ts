<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el_GR">
<context>
    <name>QFontDatabase</name>
    <message>
        <source>Normal</source>
        <comment>The Normal or Regular font weight</comment>
        <translation>Κανονικά</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Πλάγια</translation>
    </message>
    <message>
        <source>Oblique</source>
        <translation>Κεκλιμένα</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Οποιοδήποτε</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>Λατινικό</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Ελληνικό</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Κυριλλικό</translation>
    </message>
    <message>
        <source>Armenian</source>
        <translation>Αρμενικό</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Εβραϊκό</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Αραβικό</translation>
    </message>
    <message>
        <source>Syriac</source>
        <translation>Συριακό</translation>
    </message>
    <message>
        <source>Thaana</source>
        <translation>Θαανά</translation>
    </message>
    <message>
        <source>Devanagari</source>
        <translation>Ντεβαναγκάρι</translation>
    </message>
    <message>
        <source>Bengali</source>
        <translation>Βεγγαλικό</translation>
    </message>
    <message>
        <source>Gurmukhi</source>
        <translation>Γκουρμούκι</translation>
    </message>
    <message>
        <source>Gujarati</source>
        <translation>Γκουτζαράτι</translation>
    </message>
    <message>
        <source>Oriya</source>
        <translation>Ορίγια</translation>
    </message>
    <message>
        <source>Tamil</source>
        <translation>Ταμιλικό</translation>
    </message>
    <message>
        <source>Telugu</source>
        <translation>Τελούγκου</translation>
    </message>
    <message>
        <source>Kannada</source>
        <translation>Κανάντα</translation>
    </message>
    <message>
        <source>Malayalam</source>
        <translation>Μαλαγιάλαμ</translation>
    </message>
    <message>
        <source>Sinhala</source>
        <translation>Σινχαλικό</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Ταϊλανδικό</translation>
    </message>
    <message>
        <source>Lao</source>
        <translation>Λαοτινό</translation>
    </message>
    <message>
        <source>Tibetan</source>
        <translation>Θιβετιανό</translation>
    </message>
    <message>
        <source>Myanmar</source>
        <translation>Βιρμανικό</translation>
    </message>
    <message>
        <source>Georgian</source>
        <translation>Γεωργιανό</translation>
    </message>
    <message>
        <source>Khmer</source>
        <translation>Χμερ</translation>
    </message>
    <message>
        <source>Simplified Chinese</source>
        <translation>Απλοποιημένο κινεζικό</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>Παραδοσιακό κινεζικό</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Ιαπωνικό</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Κορεατικό</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Βιετναμικό</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Σύμβολα</translation>
    </message>
    <message>
        <source>Ogham</source>
        <translation>Όγαμ</translation>
    </message>
    <message>
        <source>Runic</source>
        <translation>Ρουνικό</translation>
    </message>
    <message>
        <source>N&apos;Ko</source>
        <translation>Ν’Κο</translation>
    </message>
</context>
<context>
    <name>QFontDialog</name>
    <message>
        <source>Select Font</source>
        <translation>Επιλογή γραμματοσειράς</translation>
    </message>
    <message>
        <source>&amp;Font</source>
        <translation>&amp;Γραμματοσειρά</translation>
    </message>
    <message>
        <source>Font st&amp;yle</source>
        <translation>&amp;Στυλ γραμματοσειράς</translation>
    </message>
    <message>
        <source>&amp;Size</source>
        <translation>&amp;Μέγεθος</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Εφέ</translation>
    </message>
    <message>
        <source>Stri&amp;keout</source>
        <translation>&amp;Διαγράμμιση</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Υπογράμμιση</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Δείγμα</translation>
    </message>
    <message>
        <source>Wr&amp;iting System</source>
        <translation>Σύστημα γρα&amp;φής</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Εντάξει</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Ακύρωση</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Αναίρεση</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Επα&amp;νάληψη</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Απο&amp;κοπή</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Αντι&amp;γραφή</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Επικόλληση</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Διαγραφή</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Επιλογή όλων</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>Εντάξει</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Ακύρωση</translation>
    </message>
</context>
<context>
    <name>QScrollBar</name>
    <message>
        <source>Scroll here</source>
        <translation>Κύλιση εδώ</translation>
    </message>
    <message>
        <source>Left edge</source>
        <translation>Αριστερό άκρο</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Αρχή</translation>
    </message>
    <message>
        <source>Right edge</source>
        <translation>Δεξί άκρο</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Τέλος</translation>
    </message>
    <message>
        <source>Page left</source>
        <translation>Μία σελίδα αριστερά</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>Μία σελίδα πάνω</translation>
    </message>
    <message>
        <source>Page right</source>
        <translation>Μία σελίδα δεξιά</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>Μία σελίδα κάτω</translation>
    </message>
    <message>
        <source>Scroll left</source>
        <translation>Κύλιση αριστερά</translation>
    </message>
    <message>
        <source>Scroll up</source>
        <translation>Κύλιση πάνω</translation>
    </message>
    <message>
        <source>Scroll right</source>
        <translation>Κύλιση δεξιά</translation>
    </message>
    <message>
        <source>Scroll down</source>
        <translation>Κύλιση κάτω</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Αναίρεση</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Επα&amp;νάληψη</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Απο&amp;κοπή</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Αντι&amp;γραφή</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Επικόλληση</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Διαγραφή</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Επιλογή όλων</translation>
    </message>
</context>
<context>
    <name>zelt::TBusy</name>
    <message>
        <source>Cancel</source>
        <translation>Ακύρωση</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Γίνεται ακύρωση…</translation>
    </message>
</context>
<context>
    <name>zelt::TFileMessages</name>
    <message>
        <source>File %1 does not Exist!</source>
        <translation>Το αρχείο %1 δεν υπάρχει!</translation>
    </message>
    <message>
        <source>Cannot open %1</source>
        <translation>Δεν είναι δυνατό το άνοιγμα του %1</translation>
    </message>
    <message>
        <source>Cannot Close File %1</source>
        <translation>Δεν είναι δυνατό το κλείσιμο του αρχείου %1</translation>
    </message>
    <message>
        <source>%1 succesfully created!</source>
        <translation>Το %1 δημιουργήθηκε με επιτυχία!</translation>
    </message>
    <message>
        <source>Cannot create %1</source>
        <translation>Δεν είναι δυνατή η δημιουργία του %1</translation>
    </message>
    <message>
        <source>Cannot write to file.</source>
        <translation>Δεν είναι δυνατή η εγγραφή στο αρχείο.</translation>
    </message>
    <message>
        <source>Cannot close file.</source>
        <translation>Δεν είναι δυνατό το κλείσιμο του αρχείου.</translation>
    </message>
    <message>
        <source>The text holds characters that Windows-1253 cannot store. Save it as UTF-8?</source>
        <translation>Το κείμενο περιέχει χαρακτήρες που δεν αποθηκεύονται σε Windows-1253. Να αποθηκευτεί ως UTF-8;</translation>
    </message>
    <message numerus="yes">
        <source>%Ln malformed UTF-8 sequence(s) kept as they are (each byte shown as a braille pattern ⢀-⣿); the first at line %1, byte offset %2</source>
        <translation>
            <numerusform>%Ln κακοσχηματισμένη ακολουθία UTF-8 κρατήθηκε όπως είναι (κάθε byte φαίνεται ως σύμβολο μπράιγ ⢀-⣿), στη γραμμή %1, θέση byte %2</numerusform>
            <numerusform>%Ln κακοσχηματισμένες ακολουθίες UTF-8 κρατήθηκαν όπως είναι (κάθε byte φαίνεται ως σύμβολο μπράιγ ⢀-⣿)· η πρώτη στη γραμμή %1, θέση byte %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zelt::TMessages</name>
    <message>
        <source>Warning</source>
        <translation>Προειδοποίηση</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Επιβεβαίωση</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ναι</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Όχι</translation>
    </message>
</context>
<context>
    <name>zelt::TfrmAbout</name>
    <message>
        <source>About ...</source>
        <translation>Σχετικά ...</translation>
    </message>
    <message>
        <source>by the ZELT team</source>
        <translation>από την ομάδα του ZELT</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Εντάξει</translation>
    </message>
    <message>
        <source>ZELT is free software: you may pass it on and change it under the terms of the GNU General Public License, version 3 or any later version.</source>
        <translation>Το ZELT είναι ελεύθερο λογισμικό: μπορεί να αναδιανεμηθεί και να τροποποιηθεί υπό τους όρους της GNU General Public License, έκδοση 3 ή νεότερη.</translation>
    </message>
    <message>
        <source>Read its manual with &quot;man zelt&quot;. Its copyright, licence and list of changes are installed with it.</source>
        <translation>Το εγχειρίδιό του διαβάζεται με «man zelt». Τα πνευματικά δικαιώματα, η άδεια και οι αλλαγές του εγκαθίστανται μαζί του.</translation>
    </message>
    <message>
        <source>ZELT comes with no warranty, to the extent permitted by law: not even that it is fit for sale or for any particular purpose. See the GNU General Public License for details.</source>
        <translation>Το ZELT διατίθεται χωρίς καμία εγγύηση, στο βαθμό που επιτρέπει ο νόμος· ούτε καν ότι είναι εμπορεύσιμο ή κατάλληλο για κάποιο σκοπό. Δείτε τη GNU General Public License για λεπτομέρειες.</translation>
    </message>
    <message>
        <source>Documentation folder :</source>
        <translation>Φάκελος τεκμηρίωσης :</translation>
    </message>
</context>
<context>
    <name>zelt::TfrmHelp</name>
    <message>
        <source>ZELT.INI file contains the conversion schemes used to convert</source>
        <translation>Το αρχείο ZELT.INI περιέχει τα σχήματα μετατροπής για τη μετατροπή</translation>
    </message>
    <message>
        <source>from different styles of GREEKLISH to GREEK and vice versa.</source>
        <translation>από διάφορα είδη GREEKLISH σε ΕΛΛΗΝΙΚΑ και αντίστροφα.</translation>
    </message>
    <message>
        <source> * Every conversion scheme consists of a title and four strings.</source>
        <translation> * Κάθε σχήμα μετατροπής αποτελείται από έναν τίτλο και τέσσερις σειρές.</translation>
    </message>
    <message>
        <source> * Title starts with [*]. (up to 40 chars)</source>
        <translation> * Ο τίτλος αρχίζει με [*]. (έως 40 χαρακτήρες)</translation>
    </message>
    <message>
        <source> * All other strings start with [n] where n = 1,2,3 or 4</source>
        <translation> * Όλες οι άλλες σειρές αρχίζουν με [n] όπου n = 1,2,3 ή 4</translation>
    </message>
    <message>
        <source> 1. The first string is used to convert from GREEK to GREEKLISH</source>
        <translation> 1. Η πρώτη σειρά χρησιμεύει στη μετατροπή από ΕΛΛΗΝΙΚΑ σε GREEKLISH</translation>
    </message>
    <message>
        <source>     and contains the replacement characters for the 48 letters</source>
        <translation>     και περιέχει τους χαρακτήρες που αντικαθιστούν τα 48 γράμματα</translation>
    </message>
    <message>
        <source>     of the greek alphabet. (24 capitals, 24 small)</source>
        <translation>     του ελληνικού αλφαβήτου. (24 κεφαλαία, 24 πεζά)</translation>
    </message>
    <message>
        <source>     Note that &quot;final sigma&quot; and vowels with stress are </source>
        <translation>     Σημειώστε ότι το «τελικό σίγμα» και τα τονισμένα φωνήεντα </translation>
    </message>
    <message>
        <source>     AUTOMATICALLY converted to the right character</source>
        <translation>     μετατρέπονται ΑΥΤΟΜΑΤΑ στον σωστό χαρακτήρα</translation>
    </message>
    <message>
        <source> 2. The second string is used to convert from GREEKLISH to GREEK</source>
        <translation> 2. Η δεύτερη σειρά χρησιμεύει στη μετατροπή από GREEKLISH σε ΕΛΛΗΝΙΚΑ</translation>
    </message>
    <message>
        <source>     and contains the replacement chars for the 52 letters of</source>
        <translation>     και περιέχει τους χαρακτήρες που αντικαθιστούν τα 52 γράμματα</translation>
    </message>
    <message>
        <source>     the latin alphabet (26 capitals, 26 small)</source>
        <translation>     του λατινικού αλφαβήτου (26 κεφαλαία, 26 πεζά)</translation>
    </message>
    <message>
        <source> 3. The third string contains multi-letter conversions from GREEK</source>
        <translation> 3. Η τρίτη σειρά περιέχει μετατροπές πολλών γραμμάτων από ΕΛΛΗΝΙΚΑ</translation>
    </message>
    <message>
        <source>    to GREEKLISH. Up to 32 conversions allowed, 3-letters max</source>
        <translation>    σε GREEKLISH. Επιτρέπονται έως 32 μετατροπές, το πολύ 3 γράμματα</translation>
    </message>
    <message>
        <source>    separate conversions with spaces (as many as you want)</source>
        <translation>    χωρίστε τις μετατροπές με κενά (όσα θέλετε)</translation>
    </message>
    <message>
        <source>    and put a hyphen (-) between the &quot;words&quot;. For example if you</source>
        <translation>    και βάλτε παύλα (-) ανάμεσα στις «λέξεις». Για παράδειγμα, αν</translation>
    </message>
    <message>
        <source>    want to convert θ (Greek Theta) to &quot;th&quot; write:  θ-th</source>
        <translation>    θέλετε να μετατρέψετε το θ (ελληνικό θήτα) σε «th» γράψτε:  θ-th</translation>
    </message>
    <message>
        <source>    You should do the work for both capitals and small letter </source>
        <translation>    Πρέπει να γράψετε τις μετατροπές και για τα κεφαλαία και για τα </translation>
    </message>
    <message>
        <source>conversions.</source>
        <translation>πεζά γράμματα.</translation>
    </message>
    <message>
        <source> 4. The fourth string contains multi-letter conversions from GREEKLISH</source>
        <translation> 4. Η τέταρτη σειρά περιέχει μετατροπές πολλών γραμμάτων από GREEKLISH</translation>
    </message>
    <message>
        <source>    to GREEK.</source>
        <translation>    σε ΕΛΛΗΝΙΚΑ.</translation>
    </message>
    <message>
        <source> ATTENTION</source>
        <translation> ΠΡΟΣΟΧΗ</translation>
    </message>
    <message>
        <source> * the underscore _ is used in place of letters that wont be converted.</source>
        <translation> * η κάτω παύλα _ μπαίνει στη θέση των γραμμάτων που δεν μετατρέπονται.</translation>
    </message>
    <message>
        <source> * if the strings [1][2] are not 48 or 52 letters long respectively then </source>
        <translation> * αν οι σειρές [1][2] δεν έχουν 48 και 52 γράμματα αντίστοιχα, τότε </translation>
    </message>
    <message>
        <source>   the whole conversion scheme is automatically rejected and wont be</source>
        <translation>   ολόκληρο το σχήμα μετατροπής απορρίπτεται αυτόματα και δεν</translation>
    </message>
    <message>
        <source>   displayed in the program&apos;s Conversion Scheme List Box.</source>
        <translation>   εμφανίζεται στη λίστα σχημάτων μετατροπής του προγράμματος.</translation>
    </message>
    <message>
        <source>COMMAND LINE SYNTAX:</source>
        <translation>ΣΥΝΤΑΞΗ ΓΡΑΜΜΗΣ ΕΝΤΟΛΩΝ:</translation>
    </message>
    <message>
        <source>ZELT &lt;source filename&gt; &lt;target filename&gt; &lt;type&gt;</source>
        <translation>ZELT &lt;αρχείο προέλευσης&gt; &lt;αρχείο προορισμού&gt; &lt;τύπος&gt;</translation>
    </message>
    <message>
        <source>type is 1 or 2, 1 for GREEK to GREEKLISH, 2 for the opposite.</source>
        <translation>ο τύπος είναι 1 ή 2: 1 από ΕΛΛΗΝΙΚΑ σε GREEKLISH, 2 το αντίστροφο.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Βοήθεια</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Εντάξει</translation>
    </message>
    <message>
        <source>RESTORE GREEK:</source>
        <translation>ΔΙΟΡΘΩΣΗ ΣΕ ΣΩΣΤΑ ΕΛΛΗΝΙΚΑ:</translation>
    </message>
    <message>
        <source> Convert &gt; Restore Greek (Ctrl+R), or the button beside Reload INI,</source>
        <translation> Η Μετατροπή &gt; Διόρθωση σε σωστά ελληνικά (Ctrl+R), ή το κουμπί</translation>
    </message>
    <message>
        <source> turns Greeklish as people write it into spelled, accented Greek:</source>
        <translation> δίπλα στο Ανανέωση INI, κάνει τα Greeklish, όπως τα γράφει ο κόσμος,</translation>
    </message>
    <message>
        <source> the selected text, or the whole text when nothing is selected.</source>
        <translation> σωστά τονισμένα ελληνικά: την επιλογή ή, χωρίς επιλογή, όλο το κείμενο.</translation>
    </message>
    <message>
        <source> &quot;Preserve HTML codes&quot; leaves HTML tags as they are; Ctrl+Z undoes</source>
        <translation> Το «Διατήρηση HTML» αφήνει τις ετικέτες HTML ως έχουν· το Ctrl+Z</translation>
    </message>
    <message>
        <source> the whole restore. Words where the choice was close are underlined:</source>
        <translation> αναιρεί όλη τη διόρθωση. Οι λέξεις με οριακή επιλογή υπογραμμίζονται:</translation>
    </message>
    <message>
        <source> right-click one to choose one of its alternatives instead.</source>
        <translation> με δεξί κλικ σε μία διαλέγετε κάποια από τις εναλλακτικές της.</translation>
    </message>
    <message>
        <source>RENAMING AND CONCATENATING FILES:</source>
        <translation>ΜΕΤΟΝΟΜΑΣΙΑ ΚΑΙ ΣΥΝΕΝΩΣΗ ΑΡΧΕΙΩΝ:</translation>
    </message>
    <message>
        <source> * Rename: click a file in the file list; its name shows in the box</source>
        <translation> * Μετονομασία: κάντε κλικ σε ένα αρχείο της λίστας· το όνομά του</translation>
    </message>
    <message>
        <source>   above the list. Type its new name in &quot;New Name&quot; and press the</source>
        <translation>   φαίνεται πάνω από τη λίστα. Γράψτε το νέο όνομα στο «Νέο Όνομα»</translation>
    </message>
    <message>
        <source>   rename button. A file that exists already is never replaced.</source>
        <translation>   και πατήστε μετονομασία. Αρχείο που υπάρχει δεν αντικαθίσταται.</translation>
    </message>
    <message>
        <source> * Concatenate: select two or more files in the file list</source>
        <translation> * Συνένωση: επιλέξτε δύο ή περισσότερα αρχεία στη λίστα αρχείων</translation>
    </message>
    <message>
        <source>   (Ctrl+click, Shift+click), type the name of a new file in</source>
        <translation>   (Ctrl+κλικ, Shift+κλικ), γράψτε το όνομα ενός νέου αρχείου στο</translation>
    </message>
    <message>
        <source>   &quot;New Name&quot; and press the concatenate button. The files are</source>
        <translation>   «Νέο Όνομα» και πατήστε το κουμπί συνένωσης. Τα αρχεία ενώνονται</translation>
    </message>
    <message>
        <source>   joined in the order of the list, and then you are asked</source>
        <translation>   με τη σειρά της λίστας, και έπειτα ερωτάστε αν θα</translation>
    </message>
    <message>
        <source>   whether to delete them.</source>
        <translation>   διαγραφούν.</translation>
    </message>
</context>
<context>
    <name>zelt::TfrmMain</name>
    <message>
        <source>Font</source>
        <translation>Γραμματοσειρά</translation>
    </message>
    <message>
        <source>Error in command line. &quot;%1&quot; should be a 1 or 2</source>
        <translation>Σφάλμα στη γραμμή εντολών. Το «%1» πρέπει να είναι 1 ή 2</translation>
    </message>
    <message>
        <source>Syntax error. See Help</source>
        <translation>Συντακτικό σφάλμα. Δείτε τη Βοήθεια</translation>
    </message>
    <message>
        <source>Converting…</source>
        <translation>Μετατροπή…</translation>
    </message>
    <message>
        <source>Conversion cancelled</source>
        <translation>Η μετατροπή ακυρώθηκε</translation>
    </message>
    <message>
        <source>Loading %1…</source>
        <translation>Φόρτωση του %1…</translation>
    </message>
    <message>
        <source>Loading %1 cancelled</source>
        <translation>Η φόρτωση του %1 ακυρώθηκε</translation>
    </message>
    <message>
        <source>You have not defined a New Name yet!</source>
        <translation>Δεν έχετε ορίσει ακόμη Νέο Όνομα!</translation>
    </message>
    <message>
        <source>%1 already exists! Replace it?</source>
        <translation>Το %1 υπάρχει ήδη! Να αντικατασταθεί;</translation>
    </message>
    <message>
        <source>Saved %1 in %2 s</source>
        <translation>Το %1 αποθηκεύτηκε σε %2 δευτ.</translation>
    </message>
    <message>
        <source>Saving %1…</source>
        <translation>Αποθήκευση του %1…</translation>
    </message>
    <message>
        <source>Cannot change directory!</source>
        <translation>Δεν είναι δυνατή η αλλαγή φακέλου!</translation>
    </message>
    <message>
        <source>Cannot Rename File</source>
        <translation>Δεν είναι δυνατή η μετονομασία του αρχείου</translation>
    </message>
    <message>
        <source>Less than 2 files selected!</source>
        <translation>Έχουν επιλεγεί λιγότερα από 2 αρχεία!</translation>
    </message>
    <message>
        <source>%1 already exists! Cannot continue.</source>
        <translation>Το %1 υπάρχει ήδη! Δεν είναι δυνατή η συνέχεια.</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Δεν είναι δυνατή η δημιουργία του αρχείου %1</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Δεν είναι δυνατό το άνοιγμα του αρχείου %1</translation>
    </message>
    <message>
        <source>Cannot write to file %1. The source files are kept.</source>
        <translation>Δεν είναι δυνατή η εγγραφή στο αρχείο %1. Τα αρχικά αρχεία διατηρούνται.</translation>
    </message>
    <message>
        <source>The files were in different encodings; %1 was written in %2.</source>
        <translation>Τα αρχεία είχαν διαφορετικές κωδικοποιήσεις· το %1 γράφτηκε σε %2.</translation>
    </message>
    <message>
        <source>Delete Source (Concatenated) files?</source>
        <translation>Να διαγραφούν τα αρχικά (συνενωμένα) αρχεία;</translation>
    </message>
    <message>
        <source>Replacing…</source>
        <translation>Αντικατάσταση…</translation>
    </message>
    <message>
        <source>Replacing cancelled</source>
        <translation>Η αντικατάσταση ακυρώθηκε</translation>
    </message>
    <message>
        <source>Line %1 was left unfinished: the replacement keeps producing new matches.</source>
        <translation>Η γραμμή %1 έμεινε ημιτελής: η αντικατάσταση δημιουργεί συνεχώς νέες εμφανίσεις.</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Όλα τα αρχεία (*.*)</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Κείμενα (*.txt)</translation>
    </message>
    <message>
        <source>HTML Files (*.htm)</source>
        <translation>Αρχεία HTML (*.htm)</translation>
    </message>
    <message>
        <source>INI Files (*.ini)</source>
        <translation>Αρχεία INI (*.ini)</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Νέο Όνομα</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Αποθήκευση αρχείου</translation>
    </message>
    <message>
        <source>Rename File</source>
        <translation>Μετονομασία αρχείου</translation>
    </message>
    <message>
        <source>Concatenate Selected Files</source>
        <translation>Συνένωση επιλεγμένων αρχείων</translation>
    </message>
    <message>
        <source>Greeklish</source>
        <translation>Greeklish</translation>
    </message>
    <message>
        <source>Convert to Greeklish</source>
        <translation>Μετατροπή σε Greeklish</translation>
    </message>
    <message>
        <source>Ελληνικά</source>
        <translation>Ελληνικά</translation>
    </message>
    <message>
        <source>Convert to Greek</source>
        <translation>Μετατροπή σε Ελληνικά</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Βρες</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Αλλαγή σε</translation>
    </message>
    <message>
        <source>Make all replacements</source>
        <translation>Όλες οι αντικαταστάσεις</translation>
    </message>
    <message>
        <source>Preserve HTML codes</source>
        <translation>Διατήρηση HTML</translation>
    </message>
    <message>
        <source>Restore Greek: spelled and accented (Ctrl+R)</source>
        <translation>Διόρθωση σε σωστά, τονισμένα ελληνικά (Ctrl+R)</translation>
    </message>
    <message>
        <source>Reload INI</source>
        <translation>Ανανέωση INI</translation>
    </message>
    <message>
        <source>Use Conv Scheme :</source>
        <translation>Χρήση σχήματος :</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Αρχείο</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Νέο</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Αποθήκευση</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>Ά&amp;νοιγμα…</translation>
    </message>
    <message>
        <source>Recover &amp;Text…</source>
        <translation>Ανάκτηση &amp;κειμένου…</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>Αποθήκευση &amp;ως…</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Άνοιγμα</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Αποθήκευση ως</translation>
    </message>
    <message>
        <source>Recover Text</source>
        <translation>Ανάκτηση κειμένου</translation>
    </message>
    <message>
        <source>new text</source>
        <translation>νέο κείμενο</translation>
    </message>
    <message>
        <source>No text has been kept for recovery.</source>
        <translation>Δεν έχει φυλαχτεί κανένα κείμενο για ανάκτηση.</translation>
    </message>
    <message>
        <source>The kept text cannot be read.</source>
        <translation>Το φυλαγμένο κείμενο δεν μπορεί να διαβαστεί.</translation>
    </message>
    <message>
        <source>The text could not be kept for recovery: %1</source>
        <translation>Το κείμενο δεν μπόρεσε να φυλαχτεί για ανάκτηση: %1</translation>
    </message>
    <message>
        <source>Edit Sc&amp;hemes</source>
        <translation>Επεξεργασία &amp;σχημάτων</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>Έ&amp;ξοδος</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Επεξεργασία</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Αναίρεση</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Επα&amp;νάληψη</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Απο&amp;κοπή</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Αντι&amp;γραφή</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Επικόλληση</translation>
    </message>
    <message>
        <source>&amp;Font</source>
        <translation>Γραμματο&amp;σειρά</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Βοήθεια</translation>
    </message>
    <message>
        <source>&amp;General Instructions</source>
        <translation>&amp;Γενικές οδηγίες</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Σχετικά...</translation>
    </message>
    <message>
        <source>Encoding of the text when it is saved</source>
        <translation>Κωδικοποίηση του κειμένου κατά την αποθήκευση</translation>
    </message>
    <message>
        <source>Line end of the text when it is saved</source>
        <translation>Τέλος γραμμής του κειμένου κατά την αποθήκευση</translation>
    </message>
    <message>
        <source>Select a conversion scheme in the list first.</source>
        <translation>Επιλέξτε πρώτα ένα σχήμα μετατροπής από τη λίστα.</translation>
    </message>
    <message>
        <source> or </source>
        <translation> ή </translation>
    </message>
    <message>
        <source>No scheme file found; looked for %1</source>
        <translation>Δεν βρέθηκε αρχείο σχημάτων· αναζητήθηκαν τα %1</translation>
    </message>
    <message>
        <source>Schemes from %1</source>
        <translation>Σχήματα από το %1</translation>
    </message>
    <message>
        <source>Cannot open ZELT.INI file. Proceeding with defaults only.</source>
        <translation>Δεν είναι δυνατό το άνοιγμα του αρχείου ZELT.INI. Συνέχεια μόνο με τους προεπιλεγμένους πίνακες.</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2: %3</source>
        <translation>Δεν είναι δυνατή η αντιγραφή του %1 στο %2: %3</translation>
    </message>
    <message>
        <source>Cannot open %1 in a text editor.</source>
        <translation>Δεν είναι δυνατό το άνοιγμα του %1 σε επεξεργαστή κειμένου.</translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation>&amp;Μετατροπή</translation>
    </message>
    <message>
        <source>&amp;Greeklish</source>
        <translation>&amp;Greeklish</translation>
    </message>
    <message>
        <source>&amp;Ελληνικά</source>
        <translation>&amp;Ελληνικά</translation>
    </message>
    <message>
        <source>&amp;Restore Greek</source>
        <translation>&amp;Διόρθωση σε σωστά ελληνικά</translation>
    </message>
    <message>
        <source>Loading the restore model…</source>
        <translation>Φόρτωση μοντέλου διόρθωσης…</translation>
    </message>
    <message>
        <source>Cannot load the restore model %1: %2</source>
        <translation>Δεν είναι δυνατή η φόρτωση του μοντέλου διόρθωσης %1: %2</translation>
    </message>
    <message>
        <source>Restoring Greek…</source>
        <translation>Διόρθωση σε σωστά ελληνικά…</translation>
    </message>
    <message>
        <source>Restoring cancelled</source>
        <translation>Η διόρθωση ακυρώθηκε</translation>
    </message>
    <message numerus="yes">
        <source>Converted %Ln line(s) in %1 s</source>
        <translation>
            <numerusform>Μετατράπηκε %Ln γραμμή σε %1 δευτ.</numerusform>
            <numerusform>Μετατράπηκαν %Ln γραμμές σε %1 δευτ.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Loaded %Ln line(s) in %1 s</source>
        <translation>
            <numerusform>Φορτώθηκε %Ln γραμμή σε %1 δευτ.</numerusform>
            <numerusform>Φορτώθηκαν %Ln γραμμές σε %1 δευτ.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Replaced in %Ln line(s) in %1 s</source>
        <translation>
            <numerusform>Έγιναν οι αντικαταστάσεις σε %Ln γραμμή σε %1 δευτ.</numerusform>
            <numerusform>Έγιναν οι αντικαταστάσεις σε %Ln γραμμές σε %1 δευτ.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %Ln line(s) in %1 s</source>
        <translation>
            <numerusform>Διορθώθηκε %Ln γραμμή σε %1 δευτ.</numerusform>
            <numerusform>Διορθώθηκαν %Ln γραμμές σε %1 δευτ.</numerusform>
        </translation>
    </message>
</context>
</TS>
