#include "restore/restorer.h"

#include <algorithm>
#include <limits>
#include <span>
#include <type_traits>

#include "engine/text_basics.h"
#include "restore/candidates.h"
#include "restore/chat_words.h"
#include "restore/decoder.h"
#include "restore/fallback.h"
#include "restore/greek_letters.h"
#include "restore/language_model.h"
#include "restore/lexicon.h"
#include "restore/line_tokens.h"
#include "restore/model_format.h"
#include "restore/probe_table.h"
#include "restore/skeleton.h"

namespace zelt {
namespace restore {

// Roles of tokens besides a lattice index.
constexpr int kCopied = -1, kEnglish = -2, kLetters = -3, kLaughter = -4, kAcronym = -5,
              kRepeated = -6;

/// Cached words are forgotten beyond this many, or beyond this many bytes
/// (a guess at what they hold on the heap): long texts of distinct words
/// would otherwise keep them all.
constexpr std::size_t kCacheLimit = 200000;
constexpr std::size_t kCacheBytes = std::size_t{32} << 20;

/// A line longer than this (UTF-16 units) is restored a piece at a time, each
/// ending after a sentence or at least a word, so that working memory and
/// the words the lattice points to follow the piece rather than the line.
constexpr std::size_t kPieceLimit = std::size_t{1} << 16;

struct TModel {
  TModel(std::unique_ptr<const TModelBytes> bytes, const TModelView& view)
      : Bytes(std::move(bytes)),
        View(view),
        Lexicon(view),
        Channel(view.Channel),
        Lm(view),
        AccentEndings(view.AccentEndings) {}

  std::unique_ptr<const TModelBytes> Bytes;  // what the views point into
  TModelView View;
  TLexicon Lexicon;
  TChannel Channel;
  TLanguageModel Lm;
  TAccentEndings AccentEndings;
  TWeights Weights;
  float CloseMargin = TRestoreTuning{}.CloseMargin;
  // Forms that the next word chooses between: κάνεις (you do) and κανείς
  // (anyone), τι (what) and τη (the); when the lexicon has them.
  std::optional<std::uint32_t> YouDo, Anyone, What, The;
  // ποια (which), and πια (any more), which ends a clause as ποια does not.
  std::optional<std::uint32_t> Which, AnyMore;
  // The articles η and οι, and ή (or), which "h", "i" and "oi" all may be;
  // and the words (ascending ids) before which it is ή: articles, σε and
  // its forms, με, για, να, αν and όχι, which hardly ever follow an article.
  std::optional<std::uint32_t> She, They, Or;
  std::vector<std::uint32_t> AfterOr;

  // English word `i`; empty where the model's offsets are out of place.
  std::string_view EnglishWord(std::size_t i) const {
    const std::uint32_t begin = View.EnglishOffsets[i], end = View.EnglishOffsets[i + 1];
    if (begin >= end || end > View.English.size()) return {};
    return View.English.substr(begin, end - begin - 1);
  }

  bool IsEnglish(std::string_view lower) const {
    // The words are sorted as the model is written.
    std::size_t low = 0, high = View.EnglishOffsets.size() - 1;
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (EnglishWord(mid) < lower)
        low = mid + 1;
      else
        high = mid;
    }
    return low < View.EnglishOffsets.size() - 1 && EnglishWord(low) == lower;
  }
};

/// A word of the text as the restorer saw it first, kept for its next time.
struct TCachedWord {
  std::string Text;
  std::uint64_t Hash = 0;
  std::vector<TCandidate> Candidates;
  /// Candidates with a shorthand's expansions among them ("gt" = γιατί);
  /// empty when the word is no shorthand.
  std::vector<TCandidate> Shorthand;
  /// The word without the letters held for emphasis ("polyyyy" → "poly"),
  /// which is what is looked up.
  std::string Plain;
  /// Letters held for emphasis, written again into its Greek.
  std::vector<THeldLetter> Held;
  /// Laughter ("xaxa"), or one letter repeated ("bb", "mmm"): written
  /// letter for letter, never looked up.
  bool Laughter = false, Repeated = false;
  bool English = false;  // kept as it is: English without a common Greek reading
  /// Kept as typed because Greek chats type it so ("lol", "thx"): no sign
  /// that the line is English.
  bool ChatLatin = false;
  /// An English word, whatever its Greek readings: -1 until asked.
  std::int8_t Dictionary = -1;
  /// The known acronym the letters spell ("aek" ΑΕΚ), or nothing.
  std::u16string_view Acronym;
};
}  // namespace restore

using namespace restore;

struct TRestoreScratch::TState {
  using TWord = TCachedWord;

  /// Words seen so far: open addressing (probe_table.h) on the word's hash
  /// (KeyHash), into `Words`; the index of the word's entry there.
  std::size_t Lookup(std::string_view lower, std::uint64_t hash, bool& fresh);
  /// Starts fetching the slots of the line's words (stage 0), then the
  /// entries those slots name (stage 1), so that their waits overlap.
  void Prefetch(std::span<const std::uint64_t> hashes, int stage) const {
    if (Slots.empty()) return;
    const std::size_t mask = Slots.size() - 1;
    for (const std::uint64_t hash : hashes) {
      const TSlot& slot = Slots[(hash >> 32) & mask];
      if (stage == 0)
        __builtin_prefetch(&slot);
      else if (slot.Word != 0)
        __builtin_prefetch(&Words[slot.Word - 1]);
    }
  }
  /// Makes the slots a quarter full: they are kept at most half full.
  void Grow();
  // A new word may move the others, but not their candidates, which the
  // lattice points into: they are held apart from the words.
  std::vector<TWord> Words;
  static_assert(std::is_nothrow_move_constructible_v<TWord>);
  struct TSlot {
    std::uint32_t Word = 0;  // index + 1 into Words; 0 = empty
    std::uint32_t Tag = 0;   // low half of the word's hash, checked before the word
  };
  std::vector<TSlot> Slots;
  bool CloseChoices = true;
  std::size_t CacheBytes = 0;  // what Words hold, about
  /// Forgets the cached words once they are too many; never while a lattice points into them.
  void LimitCache() {
    if (Words.size() < kCacheLimit && CacheBytes < kCacheBytes) return;
    Words.clear();
    Slots.clear();
    CacheBytes = 0;
  }
  TRestoredLine Piece;  // a piece of an over-long line
  std::vector<TToken> Tokens;
  std::vector<bool> Kept;
  std::vector<TLatticeWord> Lattice;
  TDecoded Decoded;
  std::vector<int> Role;          // per token: kCopied, kEnglish, kLetters or a lattice index
  std::vector<std::size_t> Word;  // per token: 1 + its index into Words, or 0
  std::string Lower;
  std::vector<std::uint64_t> Hashes;  // per word token of the line, in order
  std::u16string Form;
  std::vector<std::size_t> Order;
  std::vector<TCasing> Casing;  // per token: a word's (others are Lower)
};

void TRestoreScratch::TState::Grow() {
  Slots.assign(ProbeTableSize(Words.size() * 4, 1024), TSlot{});
  BuildProbeTable(
      Words.size(), Slots.size(), [&](std::size_t i) { return Words[i].Hash >> 32; },
      [&](std::size_t at, std::size_t) { return Slots[at].Word == 0; },
      [&](std::size_t at, std::size_t i) {
        Slots[at] = {static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(Words[i].Hash)};
        return true;
      });
}

std::size_t TRestoreScratch::TState::Lookup(std::string_view lower, std::uint64_t hash,
                                            bool& fresh) {
  const auto tag = static_cast<std::uint32_t>(hash);
  if (Words.size() * 2 >= Slots.size()) [[unlikely]]
    Grow();
  const std::size_t at = Probe(hash >> 32, Slots.size(), [&](std::size_t slot) {
    const TSlot& s = Slots[slot];
    return s.Word == 0 || (s.Tag == tag && Words[s.Word - 1].Text == lower);
  });
  if (Slots[at].Word != 0) {
    fresh = false;
    return Slots[at].Word - 1;
  }
  fresh = true;
  // Past a few thousand words, room for as many as are ever kept: doubling
  // once more would hold the old words and twice their room at once.
  if (Words.size() == Words.capacity() && Words.size() >= 16384)
    Words.reserve(std::max(kCacheLimit, Words.size() + 1));
  Words.emplace_back();
  Slots[at] = {static_cast<std::uint32_t>(Words.size()), tag};
  TWord& w = Words.back();
  w.Text.assign(lower);
  w.Hash = hash;
  CacheBytes += sizeof(TWord) + 4 * sizeof(TSlot) + (lower.size() > 15 ? lower.size() + 1 : 0);
  return Words.size() - 1;
}

TRestoreScratch::TRestoreScratch() : state_(std::make_unique<TState>()) {}
TRestoreScratch::~TRestoreScratch() = default;

void TRestoreScratch::SetCloseChoices(bool wanted) {
  state_->CloseChoices = wanted;
}

TRestorer::TRestorer(std::unique_ptr<TModel> model) : model_(std::move(model)) {}
TRestorer::TRestorer(TRestorer&&) noexcept = default;
TRestorer& TRestorer::operator=(TRestorer&&) noexcept = default;
TRestorer::~TRestorer() = default;

std::optional<TRestorer> TRestorer::FromModel(std::unique_ptr<const TModelBytes> bytes,
                                              std::string* error, TChecksum checksum) {
  const std::optional<TModelView> view = ViewModel(bytes->Bytes(), error, checksum);
  if (!view) return std::nullopt;
  auto model = std::make_unique<TModel>(std::move(bytes), *view);
  const TRestoreTuning tuning;
  model->Weights.Channel = tuning.ChannelWeight;
  model->Weights.Language = tuning.LanguageWeight;
  model->Weights.Keep = tuning.CandidatesPerWord;
  model->Weights.Shorthand = tuning.ShorthandCost;
  std::string codes;
  if (EncodeGreekWord(u"κάνεις", codes)) model->YouDo = FormId(model->Lexicon, codes);
  if (EncodeGreekWord(u"κανείς", codes)) model->Anyone = FormId(model->Lexicon, codes);
  if (EncodeGreekWord(u"τι", codes)) model->What = FormId(model->Lexicon, codes);
  if (EncodeGreekWord(u"τη", codes)) model->The = FormId(model->Lexicon, codes);
  if (EncodeGreekWord(u"η", codes)) model->She = FormId(model->Lexicon, codes);
  if (EncodeGreekWord(u"οι", codes)) model->They = FormId(model->Lexicon, codes);
  if (EncodeGreekWord(u"ή", codes)) model->Or = FormId(model->Lexicon, codes);
  if (EncodeGreekWord(u"ποια", codes)) model->Which = FormId(model->Lexicon, codes);
  if (EncodeGreekWord(u"πια", codes)) model->AnyMore = FormId(model->Lexicon, codes);
  for (std::u16string_view form :
       {u"ο",    u"η",     u"το",  u"οι",  u"τα",  u"τον", u"την",  u"τη",   u"της",
        u"των",  u"τους",  u"τις", u"σε",  u"στο", u"στη", u"στην", u"στον", u"στα",
        u"στις", u"στους", u"με",  u"για", u"να",  u"αν",  u"όχι"})
    if (EncodeGreekWord(form, codes))
      if (const std::optional<std::uint32_t> id = FormId(model->Lexicon, codes))
        model->AfterOr.push_back(*id);
  std::sort(model->AfterOr.begin(), model->AfterOr.end());
  return TRestorer(std::move(model));
}

std::optional<TRestorer> TRestorer::FromModel(std::string_view bytes, std::string* error,
                                              TChecksum checksum) {
  return FromModel(std::make_unique<TModelInMemory>(std::string(bytes)), error, checksum);
}

std::optional<TRestorer> TRestorer::FromModelData(const TModelData& data, std::string* error) {
  const std::string bytes = SerializeModel(data, error);
  if (bytes.empty()) return std::nullopt;
  return FromModel(bytes, error);
}

std::size_t TRestorer::MemoryBytes() const {
  return model_->Bytes->Bytes().size();
}

void TRestorer::SetTuning(const TRestoreTuning& tuning) {
  model_->Weights.Channel = tuning.ChannelWeight;
  model_->Weights.Language = tuning.LanguageWeight;
  model_->Weights.Keep = std::max<std::size_t>(1, tuning.CandidatesPerWord);
  model_->CloseMargin = tuning.CloseMargin;
  model_->Weights.Shorthand = tuning.ShorthandCost;
}

std::size_t TRestorer::FormCount() const {
  return model_->Lexicon.Size();
}

TRestoredLine TRestorer::RestoreLine(std::u16string_view line, bool preserveHtml) const {
  TRestoreScratch scratch;
  TRestoredLine out;
  RestoreLine(line, preserveHtml, scratch, out);
  return out;
}

namespace {

TCasing CasingOf(std::u16string_view word) {
  std::size_t at = 0;
  while (at < word.size() && !(word[at] >= u'a' && word[at] <= u'z') &&
         !(word[at] >= u'A' && word[at] <= u'Z'))
    ++at;
  // A word whose first letter is small is small: the common case, settled at once.
  if (at == word.size() || (word[at] >= u'a' && word[at] <= u'z')) return TCasing::Lower;
  std::size_t letters = 0, upper = 0;
  for (char16_t c : word.substr(at)) {
    if (c >= u'a' && c <= u'z') ++letters;
    if (c >= u'A' && c <= u'Z') ++letters, ++upper;
  }
  return upper >= 2 && upper == letters ? TCasing::Upper : TCasing::Capital;
}

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == 0x00A0;
}

// Where the first piece of an over-long `line` ends, at most `limit` units
// in: after the spaces that follow the last sentence end in its second half,
// else after the last space, else (no space at all) between two characters.
std::size_t PieceEnd(std::u16string_view line, std::size_t limit) {
  if (line.size() <= limit) return line.size();
  const auto wordStart = [&](std::size_t at) {
    return IsSpace(line[at - 1]) && !IsSpace(line[at]);
  };
  std::size_t lastSpace = 0;
  for (std::size_t at = limit; at > limit / 2; --at) {
    if (!wordStart(at)) continue;
    if (lastSpace == 0) lastSpace = at;
    std::size_t before = at - 1;
    while (before > 0 && IsSpace(line[before])) --before;
    // The ano teleia ends a clause: a fair place to cut as well.
    if (IsSentenceEnd(line[before]) || line[before] == 0x0387) return at;
  }
  for (std::size_t at = limit / 2; lastSpace == 0 && at > 0; --at)
    if (wordStart(at)) lastSpace = at;
  if (lastSpace != 0) return lastSpace;
  return IsHighSurrogate(line[limit - 1]) ? limit - 1 : limit;
}

void CasedForm(const TLexicon& lexicon, std::uint32_t id, std::span<const THeldLetter> held,
               TCasing casing, std::u16string& out) {
  out.clear();
  AppendDecodedGreek(lexicon.Form(id), out);
  if (!held.empty()) RestoreHeldLetters(held, out);
  if (casing != TCasing::Lower) ApplyGreekCasing(out, casing);
}

// Whether `form` (Windows-1253 codes) is the letters of `acronym` as a word,
// accents aside: the lexicon holds ΚΚΕ as κκε. Not for vowels alone, which
// are an interjection's (Εε). `work` is working space.
bool SpellsAcronym(std::string_view form, std::u16string_view acronym, std::u16string& work) {
  if (form.size() != acronym.size() || std::all_of(acronym.begin(), acronym.end(), [](char16_t c) {
        return IsGreekVowel(GreekToLower(c));
      }))
    return false;
  work.clear();
  AppendDecodedGreek(form, work);
  ApplyGreekCasing(work, TCasing::Upper);
  return work == acronym;
}

// What a word seen for the first time is, and its candidates.
void Classify(const TModel& m, const TCandidateFinder& finder, TCachedWord& w) {
  const std::string& lower = w.Text;
  if (lower.size() >= 2 && lower.size() <= 6) {
    std::string upper(lower);
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    w.Acronym = KnownAcronym(upper);
  }
  // "lol", "fb", and "for", "and": kept as typed, whatever reads as Greek,
  // and on an English line too.
  if (const bool chat = IsKeptLatin(lower); chat || IsEnglishFirst(lower)) {
    w.English = true;
    w.Dictionary = 1;
    w.ChatLatin = chat;
    return;
  }
  const bool oneLetter =
      lower.size() >= 2 && lower.find_first_not_of(lower[0]) == std::string::npos;
  w.Plain = WithoutHeldLetters(lower, w.Held);
  if (!oneLetter && IsLaughter(w.Plain)) {
    w.Laughter = true;
    return;
  }
  // Three equal letters may be Greeklish ("exakolouuun": θ typed as u), so
  // the word as typed comes first.
  finder.Find(lower, w.Candidates);
  if (oneLetter) {
    // One letter typed again and again keeps every letter ("bb" is not β).
    std::erase_if(w.Candidates,
                  [&](const TCandidate& c) { return m.Lexicon.Form(c.Id).size() != lower.size(); });
    w.Held.clear();
    w.Repeated = w.Candidates.empty();
    return;
  }
  if (!w.Candidates.empty() || w.Held.empty()) {
    w.Held.clear();
    w.Plain = lower;
  } else {
    finder.Find(w.Plain, w.Candidates);
  }
  const std::span<const std::u16string_view> expansions =
      w.Held.empty() ? ShorthandExpansions(lower) : std::span<const std::u16string_view>{};
  if (!expansions.empty()) {
    std::vector<std::uint32_t> ids;
    std::string codes;
    for (std::u16string_view form : expansions)
      if (EncodeGreekWord(form, codes))
        if (const std::optional<std::uint32_t> id = FormId(m.Lexicon, codes)) ids.push_back(*id);
    if (!ids.empty()) {
      w.Shorthand = w.Candidates;
      finder.Add(ids, m.Weights.Shorthand, w.Shorthand);
      return;  // typed for Greek, never English
    }
  }
  // An English word whose Greek reading is never seen, or is spelled as
  // Greeklish hardly spells it ("happy" χάπι, "new" νέο: beyond 10 nats, a
  // chance below 1 in 20,000), is the English word.
  constexpr float kUnlikelySpelling = 10.0f;
  w.English = w.Plain.size() >= 2 &&
              (w.Candidates.empty() || !m.Lm.Seen(w.Candidates[0].Id) ||
               w.Candidates[0].Channel > kUnlikelySpelling) &&
              m.IsEnglish(w.Plain);
}

// Whether a shorthand's usual reading holds here: a letter that lost its
// vowel ("m'", "s'"), one with a full stop or bracket ("p.x.", "g)"), a
// capital letter alone, a unit after a number
// ("5 m"), or κ. before a surname after an article ("o k Papadopoulos").
bool UsualReading(std::u16string_view line, const TToken& tok, std::string_view lower) {
  const std::size_t after = tok.Begin + tok.Length;
  if (after < line.size()) {
    const char16_t c = line[after];
    if (c == u'\'' || c == u'\u2019' || c == u'\u0384' || c == u'.' || c == u')') return true;
  }
  // A capital letter alone is a letter: a list's item, an appendix ("G" Γ).
  if (tok.Length == 1 && line[tok.Begin] >= u'A' && line[tok.Begin] <= u'Z') return true;
  // A piece of a longer word that a sign broke ("pl?on"): not shorthand.
  const auto letter = [&](std::size_t i) {
    return (line[i] >= u'a' && line[i] <= u'z') || (line[i] >= u'A' && line[i] <= u'Z');
  };
  constexpr std::u16string_view kWordEnds = u" ,;:!)]}\"'\u00BB";
  constexpr std::u16string_view kWordStarts = u" ,;:!([{\"'\u00AB";
  if (after + 1 < line.size() && kWordEnds.find(line[after]) == std::u16string_view::npos &&
      letter(after + 1))
    return true;
  if (tok.Begin >= 2 && kWordStarts.find(line[tok.Begin - 1]) == std::u16string_view::npos &&
      letter(tok.Begin - 2))
    return true;
  std::size_t before = tok.Begin;
  while (before > 0 && line[before - 1] == u' ') --before;
  if (before > 0 && line[before - 1] >= u'0' && line[before - 1] <= u'9') return true;
  if (lower == "k" && after + 1 < line.size() && line[after] == u' ' && line[after + 1] >= u'A' &&
      line[after + 1] <= u'Z' && before > 0) {
    std::size_t start = before;
    while (start > 0 && line[start - 1] != u' ') --start;
    std::string article;
    for (std::size_t i = start; i < before; ++i) article.push_back(LatinLower(line[i]));
    for (std::string_view a : {"o", "h", "i", "ton", "tou", "toy", "thn", "tin", "ths", "tis",
                               "ston", "stou", "sthn", "stin"})
      if (article == a) return true;
  }
  return false;
}

// Whether the letters typed against a number are a word of their own
// ("20euro", "5lepta") rather than its ending ("1os", "5etia", "10hmero"):
// a Greek compound with a number starts with a vowel, a word seldom does;
// and the currency, which does.
bool IsWordAfterNumber(std::string_view lower) {
  if (lower.size() < 4) return false;
  for (std::string_view currency : {"euro", "eurw", "eyro", "eyrw", "evro", "evrw"})
    if (lower == currency) return true;
  return std::string_view("aeiouyhw").find(lower[0]) == std::string_view::npos;
}

// The token's Latin letters in capitals, or nothing when it holds anything else.
std::string AsciiUpper(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return {};
    out.push_back(static_cast<char>(c >= u'a' ? c - 32 : c));
  }
  return out;
}

// Whether the token between two words is spaces alone, so that they stand
// side by side in one phrase.
bool OnlySpaces(std::u16string_view line, const TToken& gap) {
  return gap.Kind == TTokenKind::Other &&
         line.substr(gap.Begin, gap.Length).find_first_not_of(u' ') == std::u16string_view::npos;
}

// Makes lattice word `j` take the candidate `id` where it has it: the two
// trade places, and stay as close a choice as they were.
void Choose(std::size_t j, std::uint32_t id, std::span<const TLatticeWord> lattice,
            TDecoded& decoded) {
  const std::span<const TCandidate> cands = lattice[j].Candidates;
  const std::size_t best = decoded.Best[j];
  for (std::size_t c = 0; c < cands.size(); ++c) {
    if (cands[c].Id != id || c == best) continue;
    float* excess = decoded.Excess.data() + decoded.Offset[j];
    excess[best] = excess[c];
    excess[c] = 0;
    decoded.Best[j] = c;
  }
}

// Choices that the next word (or its absence) makes and the training text's
// pairs cannot teach, since it never shows them:
// - "kaneis kserei": κανείς (anyone), not κάνεις (you do), right before a
//   verb of the third person (-ει); a second person is not followed by a
//   third. A pair the training text has ("κάνεις εκεί") stands.
// - "koita ti Liza": τη, not τι, right before a name within a sentence, also
//   one the lexicon does not know; the training text has τη there 253 times
//   and τι never.
// - "h th Germania": ή, not η or οι, right before an article, σε, με, για, να or αν.
// - "den se thelw pia": πια, not ποια, where no word follows in the clause
//   and no question mark ends it; a line without a full stop is no sentence
//   end to the pairs, which would otherwise choose so.
void ChooseByTheNextWord(const TModel& m, std::u16string_view line, std::span<const TToken> tokens,
                         std::span<const TCasing> casing, std::span<const int> role,
                         std::span<const TLatticeWord> lattice, TDecoded& decoded) {
  // A verb's third person: ends in ει or εί, or in ται ("έρχεται").
  const auto thirdPerson = [](std::string_view form, bool passive = false) {
    if (form.size() < 3) return false;
    const auto letter = [&](std::size_t back) {
      return GreekLetterInfo(static_cast<std::uint8_t>(form[form.size() - back]));
    };
    const TGreekLetterInfo &before = letter(2), &i = letter(1);
    if (i.Letter != 8 || i.Diaeresis || before.Accent) return false;
    if (before.Letter == 4) return true;
    return passive && before.Letter == 0 && form.size() >= 4 && letter(3).Letter == 18;
  };
  // Most lines have none of the words.
  bool any = false;
  for (std::size_t j = 0; j < lattice.size() && !any; ++j) {
    const std::uint32_t chosen = lattice[j].Candidates[decoded.Best[j]].Id;
    any = chosen == m.YouDo || chosen == m.What || chosen == m.She || chosen == m.They ||
          chosen == m.Which;
  }
  if (!any) return;
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::size_t previous = kNone;  // the token of the lattice word just before, spaces between
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const TToken& tok = tokens[t];
    if (tok.Kind == TTokenKind::Other) {
      if (!OnlySpaces(line, tok)) previous = kNone;
      continue;
    }
    if (previous != kNone) {
      const auto j = static_cast<std::size_t>(role[previous]);
      const std::uint32_t chosen = lattice[j].Candidates[decoded.Best[j]].Id;
      const auto k = static_cast<std::size_t>(role[t]);
      const std::uint32_t next = role[t] >= 0 ? lattice[k].Candidates[decoded.Best[k]].Id : 0;
      if (role[t] >= 0 && chosen == m.YouDo && m.Anyone) {
        if (thirdPerson(m.Lexicon.Form(next)) && !m.Lm.SeenPair(chosen, next))
          Choose(j, *m.Anyone, lattice, decoded);
      } else if (role[t] >= 0 && next == m.YouDo && m.Anyone &&
                 thirdPerson(m.Lexicon.Form(chosen), true) && !m.Lm.SeenPair(chosen, next)) {
        // The same after the verb: "έρχεται κανείς;", "αν ξέρει κανείς".
        Choose(k, *m.Anyone, lattice, decoded);
      } else if (chosen == m.What && m.The && !lattice[j].AtLineStart &&
                 casing[previous] == TCasing::Lower && casing[t] == TCasing::Capital) {
        Choose(j, *m.The, lattice, decoded);
      } else if (role[t] >= 0 && (chosen == m.She || chosen == m.They) && m.Or &&
                 std::binary_search(m.AfterOr.begin(), m.AfterOr.end(), next)) {
        // No article stands before another: "h Sou3hdia h th Germania" is ή.
        Choose(j, *m.Or, lattice, decoded);
      }
    }
    previous = role[t] >= 0 ? t : kNone;
  }
  // "den se thelw pia": no word after it in its clause, and no question, so πια.
  for (std::size_t t = 0; m.Which && m.AnyMore && t < tokens.size(); ++t) {
    if (role[t] < 0) continue;
    const auto j = static_cast<std::size_t>(role[t]);
    if (lattice[j].Candidates[decoded.Best[j]].Id != *m.Which) continue;
    std::size_t next = t + 1;
    while (next < tokens.size() && tokens[next].Kind != TTokenKind::Word) ++next;
    const std::size_t from = tokens[t].Begin + tokens[t].Length;
    const std::u16string_view gap =
        line.substr(from, (next < tokens.size() ? tokens[next].Begin : line.size()) - from);
    const bool ends = next == tokens.size() || !std::all_of(gap.begin(), gap.end(), IsSpace);
    if (ends && std::none_of(gap.begin(), gap.end(), IsQuestionMark))
      Choose(j, *m.AnyMore, lattice, decoded);
  }
}

void AppendCased(std::u16string greek, TCasing casing, std::u16string& out) {
  ApplyGreekCasing(greek, casing);
  out.append(greek);
}

}  // namespace

void TRestorer::RestoreLine(std::u16string_view line, bool preserveHtml, TRestoreScratch& scratch,
                            TRestoredLine& out) const {
  TRestoreScratch::TState& s = *scratch.state_;
  if (line.size() <= kPieceLimit) {
    s.LimitCache();
    RestorePiece(line, preserveHtml, s, out);
    return;
  }
  out.Text.clear();
  out.Close.clear();
  while (!line.empty()) {
    const std::size_t n = PieceEnd(line, kPieceLimit);
    s.LimitCache();
    RestorePiece(line.substr(0, n), preserveHtml, s, s.Piece);
    const std::size_t shift = out.Text.size();
    out.Text += s.Piece.Text;
    for (TRestoreChoice& choice : s.Piece.Close) {
      choice.Begin += shift;
      out.Close.push_back(std::move(choice));
    }
    line.remove_prefix(n);
  }
}

void TRestorer::RestorePiece(std::u16string_view line, bool preserveHtml,
                             TRestoreScratch::TState& s, TRestoredLine& out) const {
  const TModel& m = *model_;
  out.Text.clear();
  out.Close.clear();
  SplitLine(line, preserveHtml, s.Tokens, s.Kept);

  // What each word is, and whether the line is English: some words that
  // only English reads well, none that only Greek does. An English line
  // keeps every English word, also those with a Greek reading ("to", "is").
  std::vector<int>& role = s.Role;
  role.assign(s.Tokens.size(), kCopied);
  s.Casing.assign(s.Tokens.size(), TCasing::Lower);
  // Indices, not pointers: looking a word up may move the others.
  std::vector<std::size_t>& word = s.Word;
  word.assign(s.Tokens.size(), 0);
  const TCandidateFinder finder(m.Lexicon, m.Channel, m.Lm, m.Weights);
  std::size_t englishOnly = 0;
  // The line's words, lower-cased, one after another: their hashes let the
  // cache's memory be fetched for all of them before the first is looked up.
  s.Lower.clear();
  s.Hashes.clear();
  for (const TToken& tok : s.Tokens) {
    if (tok.Kind != TTokenKind::Word) continue;
    const std::size_t from = s.Lower.size();
    for (std::size_t i = 0; i < tok.Length; ++i) s.Lower += LatinLower(line[tok.Begin + i]);
    s.Hashes.push_back(KeyHash(std::string_view(s.Lower).substr(from)));
  }
  s.Prefetch(s.Hashes, 0);
  s.Prefetch(s.Hashes, 1);
  std::size_t lowerAt = 0, words = 0;
  for (std::size_t t = 0; t < s.Tokens.size(); ++t) {
    const TToken& tok = s.Tokens[t];
    if (tok.Kind != TTokenKind::Word) continue;
    const std::string_view lower = std::string_view(s.Lower).substr(lowerAt, tok.Length);
    const std::uint64_t hash = s.Hashes[words++];
    lowerAt += tok.Length;
    s.Casing[t] = CasingOf(line.substr(tok.Begin, tok.Length));
    if (tok.Begin > 0 && line[tok.Begin - 1] >= u'0' && line[tok.Begin - 1] <= u'9' &&
        !IsWordAfterNumber(lower)) {
      role[t] = kLetters;  // the ending of a number ("1os"): letters, not a word
      continue;
    }
    bool fresh = false;
    const std::size_t index = s.Lookup(lower, hash, fresh);
    TRestoreScratch::TState::TWord& entry = s.Words[index];
    if (fresh) {
      Classify(m, finder, entry);
      // Kept for as long as the word is cached: no room beyond the candidates.
      entry.Candidates.shrink_to_fit();
      entry.Shorthand.shrink_to_fit();
      s.CacheBytes +=
          (entry.Candidates.capacity() + entry.Shorthand.capacity()) * sizeof(TCandidate) +
          entry.Held.capacity() * sizeof(THeldLetter) +
          (entry.Plain.size() > 15 ? entry.Plain.capacity() + 1 : 0);
    }
    word[t] = 1 + index;
    if (entry.English && !entry.ChatLatin) ++englishOnly;
  }
  // Asked only of lines with English in them: most lines have none.
  const auto dictionary = [&](TCachedWord& w) {
    // The model's English words have two letters or more; "I" is one too.
    if (w.Dictionary < 0)
      w.Dictionary = w.Text == "i" || (w.Text.size() >= 2 && m.IsEnglish(w.Text));
    return w.Dictionary > 0;
  };
  bool englishLine = englishOnly > 0;
  for (std::size_t t = 0; englishLine && t < word.size(); ++t) {
    if (word[t] == 0) continue;
    TCachedWord& w = s.Words[word[t] - 1];
    if (!w.Candidates.empty() && (!dictionary(w) || IsGreeklishFirst(w.Text))) englishLine = false;
  }

  const bool lowerLine =
      std::any_of(line.begin(), line.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; });
  // A word standing alone has no sentence around it to read as a word in.
  const bool oneWord =
      std::count(word.begin(), word.end(), 0) + 1 == static_cast<std::ptrdiff_t>(word.size());
  std::size_t used = 0;
  bool lineStart = true, chained = false;
  // A line may hold several sentences: each starts as a line does, and is a
  // question when it ends as one ("pou na to vrw? psaxnw pantou").
  bool question = StartsQuestion(line);
  std::size_t gapBegin = 0;
  // The word last put in the lattice, while nothing but punctuation follows
  // it: it ends its sentence if a sentence's end follows.
  constexpr std::size_t kNoWord = std::numeric_limits<std::size_t>::max();
  std::size_t lastWord = kNoWord;
  const auto endSentence = [&] {
    if (lastWord != kNoWord) s.Lattice[lastWord].AtLineEnd = true;
  };
  // The word typed before token `t`, with only spaces between; empty when there is none.
  const auto typedBefore = [&](std::size_t t) -> std::string_view {
    if (t < 2 || word[t - 2] == 0 || !OnlySpaces(line, s.Tokens[t - 1])) return {};
    return s.Words[word[t - 2] - 1].Text;
  };
  // Whether that word is the article ο, or any article or σε with one ("to", "ths", "sto").
  const auto afterArticle = [&](std::size_t t) { return typedBefore(t) == "o"; };
  const auto afterAnyArticle = [&](std::size_t t) {
    static constexpr std::string_view kArticles[] = {
        "h",  "i",  "o",   "oi",  "sth", "sthn", "stin", "stis", "sto", "ston",
        "ta", "th", "thn", "ths", "tin", "tis",  "to",   "ton",  "tou", "twn"};
    static_assert(std::is_sorted(std::begin(kArticles), std::end(kArticles)));
    return std::binary_search(std::begin(kArticles), std::end(kArticles), typedBefore(t));
  };
  for (std::size_t t = 0; t < s.Tokens.size(); ++t) {
    const TToken& tok = s.Tokens[t];
    if (tok.Kind == TTokenKind::Other) continue;
    if (gapBegin > 0 && EndsSentence(line.substr(gapBegin, tok.Begin - gapBegin))) {
      endSentence();
      lineStart = true;
      chained = false;
      question = StartsQuestion(line.substr(tok.Begin));
    }
    gapBegin = tok.Begin + tok.Length;
    lastWord = kNoWord;
    if (word[t] == 0) {
      lineStart = chained = false;  // kept as it is, or a number's ending
      continue;
    }
    TRestoreScratch::TState::TWord& entry = s.Words[word[t] - 1];
    if (entry.Laughter || entry.Repeated) {
      role[t] = entry.Laughter ? kLaughter : kRepeated;
      lineStart = chained = false;
      continue;
    }
    const bool shorthand = !entry.Shorthand.empty() && !UsualReading(line, tok, entry.Text);
    const std::vector<TCandidate>& cands = shorthand ? entry.Shorthand : entry.Candidates;
    const bool english = !shorthand && (englishLine ? dictionary(entry) : entry.English);
    // Capitals of an acronym: a known one unless the whole line is in
    // capitals and it reads as a word in a sentence ("PAO" and "PAO!" ΠΑΟ,
    // but "PAO SPITI" πάω); another without any reading letter by letter
    // ("AEK" ΑΕΚ).
    if (tok.Length >= 2 && s.Casing[t] == TCasing::Upper && !englishLine) {
      const std::string upper = AsciiUpper(line.substr(tok.Begin, tok.Length));
      if (IsForeignAcronym(upper)) {
        role[t] = kEnglish;
        lineStart = chained = false;
        continue;
      }
      if ((!entry.Acronym.empty() && (cands.empty() || lowerLine || oneWord)) ||
          (cands.empty() && !english && tok.Length <= 5 && !AcronymLetters(upper).empty())) {
        role[t] = kAcronym;
        lineStart = chained = false;
        continue;
      }
    }
    // A known acronym typed as a name within a sentence ("o Pao") or after
    // the article ("o pao"), where its word reading (πάω) cannot stand; in
    // any case when it has no word reading ("h aek"); after any article when
    // the lexicon holds its letters as a word ("to kke", not και).
    const auto spelled = [&] {
      return std::any_of(cands.begin(), cands.end(), [&](const TCandidate& c) {
        return SpellsAcronym(m.Lexicon.Form(c.Id), entry.Acronym, s.Form);
      });
    };
    if (!englishLine && !english && !entry.Acronym.empty() &&
        ((!lineStart && line[tok.Begin] >= u'A' && line[tok.Begin] <= u'Z' &&
          s.Casing[t] == TCasing::Capital) ||
         afterArticle(t) || cands.empty() || (afterAnyArticle(t) && spelled()))) {
      role[t] = kAcronym;
      lineStart = chained = false;
      continue;
    }
    if (cands.empty() || english) {
      // A word typed against a number with no Greek reading stays as typed ("xbox360").
      role[t] = english || tok.Glued ? kEnglish : kLetters;
      lineStart = chained = false;
      continue;
    }
    if (used == s.Lattice.size()) s.Lattice.emplace_back();
    TLatticeWord& w = s.Lattice[used];
    w.Candidates = cands;
    w.FollowsPrevious = chained;
    w.AtLineStart = lineStart;
    w.Question = question;
    const std::size_t after = tok.Begin + tok.Length;
    w.Elided = after < line.size() &&
               (line[after] == u'\'' || line[after] == u'\u2019' || line[after] == u'\u0384');
    w.AtLineEnd = false;
    lastWord = used;
    role[t] = static_cast<int>(used++);
    lineStart = false;
    chained = true;
  }
  if (EndsAsSentence(line)) endSentence();
  Decode(std::span<const TLatticeWord>(s.Lattice.data(), used), m.Lm, m.Weights, s.Decoded);
  ChooseByTheNextWord(m, line, s.Tokens, s.Casing, s.Role,
                      std::span<const TLatticeWord>(s.Lattice.data(), used), s.Decoded);

  for (std::size_t t = 0; t < s.Tokens.size(); ++t) {
    const TToken& tok = s.Tokens[t];
    const std::u16string_view text = line.substr(tok.Begin, tok.Length);
    if (role[t] == kCopied || role[t] == kEnglish) {
      out.Text.append(text);
      continue;
    }
    const TCasing casing = s.Casing[t];
    const TCachedWord* entry = word[t] ? &s.Words[word[t] - 1] : nullptr;
    if (role[t] == kLetters) {
      if (entry) {
        std::u16string greek =
            TransliterateWord(entry->Plain, casing != TCasing::Lower, m.AccentEndings);
        RestoreHeldLetters(entry->Held, greek);
        AppendCased(std::move(greek), casing, out.Text);
      } else {
        std::string lower;
        for (char16_t c : text) lower.push_back(LatinLower(c));
        AppendCased(TransliterateWord(lower, casing != TCasing::Lower, m.AccentEndings), casing,
                    out.Text);
      }
      continue;
    }
    if (role[t] == kLaughter) {
      AppendCased(LaughterGreek(entry->Text), casing, out.Text);
      continue;
    }
    if (role[t] == kRepeated || role[t] == kAcronym) {
      const std::string upper = AsciiUpper(text);
      std::u16string greek(role[t] == kAcronym ? KnownAcronym(upper) : std::u16string_view{});
      if (greek.empty()) greek = AcronymLetters(upper);
      if (greek.empty()) {
        out.Text.append(text);  // a letter no Greek letter reads as ("cc")
        continue;
      }
      if (role[t] == kRepeated) {
        for (char16_t& c : greek) c = GreekToLower(c);
        ApplyGreekCasing(greek, casing);
      }
      out.Text.append(greek);
      continue;
    }
    const std::size_t k = static_cast<std::size_t>(role[t]);
    const auto& cands = s.Lattice[k].Candidates;
    const std::size_t best = s.Decoded.Best[k];
    const float* excess = s.Decoded.Excess.data() + s.Decoded.Offset[k];
    const std::size_t begin = out.Text.size();
    if (!entry->Acronym.empty() && !englishLine &&
        SpellsAcronym(m.Lexicon.Form(cands[best].Id), entry->Acronym, s.Form)) {
      out.Text.append(entry->Acronym);  // "to kke": the word κκε is the party
      continue;
    }
    CasedForm(m.Lexicon, cands[best].Id, entry->Held, casing, s.Form);
    out.Text.append(s.Form);
    if (!s.CloseChoices) continue;
    std::vector<std::size_t>& order = s.Order;
    order.clear();
    for (std::size_t c = 0; c < cands.size(); ++c)
      if (c != best && excess[c] <= m.CloseMargin) order.push_back(c);
    if (order.empty()) continue;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return excess[a] < excess[b]; });
    TRestoreChoice choice;
    for (std::size_t c : order) {
      std::u16string alt;
      CasedForm(m.Lexicon, cands[c].Id, entry->Held, casing, alt);
      if (alt != s.Form && std::find(choice.Alternatives.begin(), choice.Alternatives.end(), alt) ==
                               choice.Alternatives.end())
        choice.Alternatives.push_back(std::move(alt));
    }
    if (choice.Alternatives.empty()) continue;
    choice.Begin = begin;
    choice.Length = s.Form.size();
    choice.Input.assign(text);
    out.Close.push_back(std::move(choice));
  }
}

}  // namespace zelt
