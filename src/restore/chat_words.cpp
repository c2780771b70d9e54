#include "restore/chat_words.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "restore/greek_letters.h"

namespace zelt::restore {
namespace {

struct TShorthand {
  std::string_view Latin;
  std::array<std::u16string_view, 2> Greek;  // best first; an empty second means one reading

  std::size_t Count() const { return Greek[1].empty() ? 1 : 2; }
};

// Sorted by the Latin, for the binary search. Consonant skeletons of frequent
// words, as they are typed in chats; vowels left out, so no Greeklish reading
// of the letters gives the word.
constexpr TShorthand kShorthand[] = {
    {"bsk", {u"βασικά"}},
    {"dhl", {u"δηλαδή"}},
    {"dhld", {u"δηλαδή"}},
    {"dld", {u"δηλαδή"}},
    {"dn", {u"δεν", u"δε"}},
    {"efx", {u"ευχαριστώ"}},
    {"eyx", {u"ευχαριστώ"}},
    {"fl", {u"φιλιά"}},
    {"flk", {u"φιλάκια"}},
    {"fsk", {u"φυσικά"}},
    {"g", {u"για"}},
    {"gmt", {u"γαμώτο"}},
    {"gnk", {u"γενικά"}},
    {"gt", {u"γιατί"}},
    {"gti", {u"γιατί"}},
    {"k", {u"και"}},
    {"kl", {u"καλά"}},
    {"klm", {u"καλημέρα"}},
    {"klnxt", {u"καληνύχτα"}},
    {"klsp", {u"καλησπέρα"}},
    {"knw", {u"κάνω"}},
    {"ksr", {u"ξέρω"}},
    {"kt", {u"κάτι"}},
    {"lg", {u"λίγο"}},
    {"lp", {u"λοιπόν"}},
    {"lpn", {u"λοιπόν"}},
    {"m", {u"μου", u"με"}},
    {"mkr", {u"μακάρι"}},
    {"mlk", {u"μαλάκα"}},
    {"mlks", {u"μαλάκες"}},
    {"mn", {u"μην", u"μη"}},
    {"mnm", {u"μήνυμα"}},
    {"mpr", {u"μπορώ"}},
    {"nmz", {u"νομίζω"}},
    {"nmzw", {u"νομίζω"}},
    {"ntp", {u"ντροπή"}},
    {"ntx", {u"ντάξει"}},
    {"p", {u"που", u"πού"}},
    {"pl", {u"πολύ", u"πολλά"}},
    {"prp", {u"πρέπει"}},
    {"s", {u"σου", u"σε"}},
    {"sgr", {u"σίγουρα"}},
    {"smr", {u"σήμερα"}},
    {"sn", {u"σαν"}},
    {"stl", {u"στείλε"}},
    {"stn", {u"στην", u"στον"}},
    {"sts", {u"στις", u"στης"}},
    {"t", {u"το", u"τα"}},
    {"tlk", {u"τελικά"}},
    {"tn", {u"την", u"τον"}},
    {"tpt", {u"τίποτα"}},
    {"tpte", {u"τίποτε"}},
    {"tr", {u"τώρα"}},
    {"xrn", {u"χρόνια"}},
};

static_assert(std::is_sorted(std::begin(kShorthand), std::end(kShorthand),
                             [](const TShorthand& a, const TShorthand& b) {
                               return a.Latin < b.Latin;
                             }));

struct TAcronym {
  std::string_view Latin;
  std::u16string_view Greek;
};

// Sorted by the Latin. Clubs, parties, services and institutions that are
// named by their initials more than by their names; the spellings that differ
// from letter by letter (Η as H or I, Β as V or B) are listed each.
constexpr TAcronym kAcronyms[] = {
    {"AADE", u"ΑΑΔΕ"},   {"AEI", u"ΑΕΙ"},     {"AEK", u"ΑΕΚ"},     {"AFM", u"ΑΦΜ"},
    {"AMKA", u"ΑΜΚΑ"},   {"ANEL", u"ΑΝΕΛ"},   {"APTH", u"ΑΠΘ"},    {"DEH", u"ΔΕΗ"},
    {"DEI", u"ΔΕΗ"},     {"DOY", u"ΔΟΥ"},     {"EE", u"ΕΕ"},       {"EFKA", u"ΕΦΚΑ"},
    {"EKAB", u"ΕΚΑΒ"},   {"EKAV", u"ΕΚΑΒ"},   {"EKPA", u"ΕΚΠΑ"},   {"ELAS", u"ΕΛΑΣ"},
    {"EMP", u"ΕΜΠ"},     {"ENFIA", u"ΕΝΦΙΑ"}, {"EOT", u"ΕΟΤ"},     {"EPO", u"ΕΠΟ"},
    {"ERT", u"ΕΡΤ"},     {"EYDAP", u"ΕΥΔΑΠ"}, {"FPA", u"ΦΠΑ"},     {"HPA", u"ΗΠΑ"},
    {"IKA", u"ΙΚΑ"},     {"IPA", u"ΗΠΑ"},     {"KAE", u"ΚΑΕ"},     {"KEP", u"ΚΕΠ"},
    {"KINAL", u"ΚΙΝΑΛ"}, {"KKE", u"ΚΚΕ"},     {"KTEL", u"ΚΤΕΛ"},   {"MME", u"ΜΜΕ"},
    {"ND", u"ΝΔ"},       {"OAED", u"ΟΑΕΔ"},   {"OAKA", u"ΟΑΚΑ"},   {"OASA", u"ΟΑΣΑ"},
    {"OFH", u"ΟΦΗ"},     {"OFI", u"ΟΦΗ"},     {"OLP", u"ΟΛΠ"},     {"OPAP", u"ΟΠΑΠ"},
    {"OSE", u"ΟΣΕ"},     {"OSFP", u"ΟΣΦΠ"},   {"OTE", u"ΟΤΕ"},     {"PAE", u"ΠΑΕ"},
    {"PAO", u"ΠΑΟ"},     {"PAOK", u"ΠΑΟΚ"},   {"PASOK", u"ΠΑΣΟΚ"}, {"SYRIZA", u"ΣΥΡΙΖΑ"},
    {"TEI", u"ΤΕΙ"},
};

static_assert(std::is_sorted(std::begin(kAcronyms), std::end(kAcronyms),
                             [](const TAcronym& a, const TAcronym& b) {
                               return a.Latin < b.Latin;
                             }));

// Sorted. Foreign acronyms that Greek text writes in Latin letters as they are.
constexpr std::string_view kForeignAcronyms[] = {
    "AI",  "API", "ATM", "BMW", "CD",  "CEO", "CIA", "CV",  "DJ",  "DNA", "DVD",
    "FBI", "GB",  "GPS", "HD",  "HIV", "HP",  "IBM", "ID",  "IQ",  "IT",  "KB",
    "LCD", "LED", "MB",  "MMA", "MP",  "NBA", "NBC", "PC",  "PDF", "PIN", "PR",
    "PSG", "SMS", "SOS", "TV",  "UFO", "UK",  "URL", "USA", "USB", "VIP", "WC",
};

static_assert(std::is_sorted(std::begin(kForeignAcronyms), std::end(kForeignAcronyms)));

// Latin words that Greek chats keep as they are in any case, and that the
// English word list lacks or lists only with a capital: chat abbreviations,
// tech acronyms typed in lower case and the names of services, devices and
// makes of cars.
// Few read as Greeklish, and those few ("like" λύκε, "sorry" σωροί) chats
// type for the English word ("bro" is left out: "na to bro" is βρω); "ai",
// "id", "mp" and the like, which are often Greek, are kept only in capitals
// (above).
constexpr std::string_view kKeptLatin[] = {
    "acer",     "afaik",      "afk",         "airbnb",    "aliexpress", "amd",       "android",
    "app",      "apps",       "asap",        "audi",      "baby",       "bff",       "bluetooth",
    "bmw",      "brb",        "btw",         "cd",        "ceo",        "citroen",   "cosmote",
    "cpu",      "cv",         "dj",          "dm",        "dvd",        "ebay",      "efood",
    "facebook", "fb",         "ferrari",     "fifa",      "firefox",    "friday",    "fyi",
    "gg",       "gmail",      "gps",         "gpu",       "greeklish",  "gtx",       "hd",
    "hdmi",     "honda",      "hotmail",     "html",      "huawei",     "hyundai",   "idk",
    "imho",     "imo",        "influencer",  "instagram", "ipad",       "iphone",    "irl",
    "jk",       "lcd",        "lenovo",      "like",      "linkedin",   "linux",     "lmao",
    "lmfao",    "lol",        "macbook",     "mazda",     "mercedes",   "microsoft", "motorola",
    "mvp",      "nba",        "netflix",     "news",      "nintendo",   "nissan",    "nokia",
    "np",       "nvidia",     "omg",         "oneplus",   "opel",       "paypal",    "pc",
    "pdf",      "peugeot",    "playstation", "pls",       "plz",        "pm",        "porsche",
    "reddit",   "renault",    "rofl",        "rtx",       "ryzen",      "samsung",   "skoda",
    "skroutz",  "skype",      "smh",         "sms",       "sony",       "sorry",     "spotify",
    "ssd",      "stories",    "story",       "suzuki",    "tbh",        "tesla",     "thnx",
    "thx",      "tiktok",     "tnx",         "toyota",    "tv",         "uber",      "ubuntu",
    "uefa",     "unfollow",   "url",         "usb",       "viber",      "vip",       "vlog",
    "vodafone", "volkswagen", "whatsapp",    "wifi",      "wolt",       "wow",       "wtf",
    "www",      "xbox",       "xiaomi",      "xoxo",      "youtube",    "youtuber",  "zte",
};

static_assert(std::is_sorted(std::begin(kKeptLatin), std::end(kKeptLatin)));

// Sorted. English words that English text hardly uses on their own and
// Greek chats type all the time.
constexpr std::string_view kGreeklishFirst[] = {"den", "mesa", "pare", "pate",
                                                "pis", "re",   "ti",   "tote"};

static_assert(std::is_sorted(std::begin(kGreeklishFirst), std::end(kGreeklishFirst)));

// Sorted. English words with a Greek reading that no chat means by them.
constexpr std::string_view kEnglishFirst[] = {"and", "for", "this"};

static_assert(std::is_sorted(std::begin(kEnglishFirst), std::end(kEnglishFirst)));

// A-Z as Greek capitals, one letter each; 0 where no Greek letter reads so.
constexpr char16_t kCapitals[26] = {u'Α', u'Β', 0,    u'Δ', u'Ε', u'Φ', u'Γ', u'Η', u'Ι',
                                    0,    u'Κ', u'Λ', u'Μ', u'Ν', u'Ο', u'Π', 0,    u'Ρ',
                                    u'Σ', u'Τ', u'Υ', u'Β', u'Ω', u'Χ', u'Υ', u'Ζ'};

}  // namespace

std::span<const std::u16string_view> ShorthandExpansions(std::string_view word) {
  const auto* it =
      std::lower_bound(std::begin(kShorthand), std::end(kShorthand), word,
                       [](const TShorthand& s, std::string_view w) { return s.Latin < w; });
  if (it == std::end(kShorthand) || it->Latin != word) return {};
  return {it->Greek.data(), it->Count()};
}

bool IsLaughter(std::string_view word) {
  std::size_t at = 0, syllables = 0;
  while (at + 1 < word.size() && (word[at] == 'x' || word[at] == 'h') &&
         (word[at + 1] == 'a' || word[at + 1] == 'e' || word[at + 1] == 'i')) {
    at += 2;
    ++syllables;
  }
  if (at + 1 == word.size() && (word[at] == 'x' || word[at] == 'h')) ++at;
  return syllables >= 2 && at == word.size();
}

std::u16string LaughterGreek(std::string_view word) {
  std::u16string out;
  for (char c : word) {
    switch (c) {
      case 'a':
        out.push_back(u'α');
        break;
      case 'e':
        out.push_back(u'ε');
        break;
      case 'i':
        out.push_back(u'ι');
        break;
      default:
        out.push_back(u'χ');
        break;
    }
  }
  return out;
}

std::string WithoutHeldLetters(std::string_view word, std::vector<THeldLetter>& held) {
  held.clear();
  // Most words hold no letter three times running: nothing to take out.
  bool any = false;
  for (std::size_t i = 2; i < word.size() && !any; ++i)
    any = word[i] == word[i - 1] && word[i] == word[i - 2];
  if (!any) return std::string(word);
  std::string out;
  for (std::size_t i = 0; i < word.size();) {
    std::size_t j = i + 1;
    while (j < word.size() && word[j] == word[i]) ++j;
    // Greek doubles a letter at most, and Greeklish writes some sounds with
    // two letters ("oo" for ω by some): three or more are held.
    const std::size_t run = j - i;
    if (run >= 3) {
      // Runs of the letter before it, as the Greek side counts them.
      std::size_t runs = 0;
      for (std::size_t k = 0; k < out.size(); ++k)
        runs += out[k] == word[i] && (k == 0 || out[k - 1] != word[i]);
      held.push_back({word[i], static_cast<std::uint8_t>(std::min<std::size_t>(runs, 255)),
                      static_cast<std::uint8_t>(std::min<std::size_t>(run - 1, 255)),
                      j == word.size()});
    }
    out.append(run >= 3 ? 1 : run, word[i]);
    i = j;
  }
  return out;
}

namespace {

// The Greek letters (lower case, no tonos) a Latin letter may spell.
std::u16string_view GreekOf(char latin) {
  switch (latin) {
    case 'i':
      return u"ιηυ";
    case 'o':
      return u"οω";
    case 'u':
      return u"υθ";
    case 'h':
      return u"ηχ";
    case 'x':
      return u"χξ";
    case 'w':
      return u"ω";
    case 'y':
      return u"υ";
    case 'b':
      return u"βμ";
    case 'd':
      return u"δν";
    case 'c':
      return u"σκ";
    default:
      break;
  }
  static constexpr std::u16string_view kLetters = u"αβ δεφγηι κλμνοπ ρστυβωχυζ";
  return latin >= 'a' && latin <= 'z' ? kLetters.substr(static_cast<std::size_t>(latin - 'a'), 1)
                                      : std::u16string_view{};
}

char16_t Plain(char16_t c) {
  c = StripTonos(c);
  if (c == u'ϊ') return u'ι';
  if (c == u'ϋ') return u'υ';
  return c == u'ς' ? u'σ' : c;
}

}  // namespace

void RestoreHeldLetters(std::span<const THeldLetter> held, std::u16string& greek) {
  // From the last run back, so that the places of the earlier ones stay.
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    const std::u16string_view letters = GreekOf(it->Letter);
    std::size_t seen = 0, at = std::u16string::npos;
    for (std::size_t i = 0; i < greek.size() && !letters.empty(); ++i) {
      if (letters.find(Plain(greek[i])) == std::u16string_view::npos) continue;
      // Letters of one run count once, as on the Latin side.
      if (i > 0 && letters.find(Plain(greek[i - 1])) != std::u16string_view::npos) continue;
      if (seen++ == it->Occurrence) {
        at = i;
        break;
      }
    }
    if (at == std::u16string::npos && it->Last) at = greek.size() - 1;
    if (at == std::u16string::npos || greek.empty()) continue;
    char16_t letter = Plain(greek[at]);
    greek.insert(at + 1, it->Extra, letter);
    // A final σ held stays σ inside and ends in ς ("σσσς").
    if (greek.back() == u'σ') greek.back() = u'ς';
    if (at < greek.size() - 1 && greek[at] == u'ς') greek[at] = u'σ';
  }
}

std::u16string_view KnownAcronym(std::string_view upper) {
  const auto* it =
      std::lower_bound(std::begin(kAcronyms), std::end(kAcronyms), upper,
                       [](const TAcronym& a, std::string_view w) { return a.Latin < w; });
  return it != std::end(kAcronyms) && it->Latin == upper ? it->Greek : std::u16string_view{};
}

bool IsForeignAcronym(std::string_view upper) {
  return std::binary_search(std::begin(kForeignAcronyms), std::end(kForeignAcronyms), upper);
}

bool IsKeptLatin(std::string_view lower) {
  return std::binary_search(std::begin(kKeptLatin), std::end(kKeptLatin), lower);
}

std::u16string AcronymLetters(std::string_view upper) {
  std::u16string out;
  for (char c : upper) {
    char16_t g = 0;
    if (c >= 'A' && c <= 'Z') g = kCapitals[c - 'A'];
    if (c >= 'a' && c <= 'z') g = kCapitals[c - 'a'];
    if (g == 0) return {};
    out.push_back(g);
  }
  return out;
}

bool IsEnglishFirst(std::string_view lower) {
  return std::binary_search(std::begin(kEnglishFirst), std::end(kEnglishFirst), lower);
}

bool IsGreeklishFirst(std::string_view lower) {
  return std::binary_search(std::begin(kGreeklishFirst), std::end(kGreeklishFirst), lower);
}

}  // namespace zelt::restore
