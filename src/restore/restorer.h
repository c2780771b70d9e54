#pragma once
// Restoring Greek spelling: a line of Greeklish becomes Greek with its
// spelling, accents and final sigma.
//
// Every Latin word is looked up by its sound skeleton among the Greek word
// forms of the model; each candidate costs what its letters cost to spell
// this way plus how common it is, and the line as a whole takes the sequence
// of candidates that also reads best as word pairs (a line that ends as a
// question starting from its own line start: "Πού πας;"), as endings after
// frequent words ("της" before "-ας") and in form: a second accent only before an
// enclitic ("όνομά σου"), no final vowel before an apostrophe ("θ'").
// Capitals follow the input; letters after a number are its ending ("1ος").
// Addresses, numbers, HTML (on request) and English words without a Greek
// reading stay as they are; other unknown words are converted letter by
// letter with a guessed accent. The restorer reads no files: it is built from
// the model's bytes.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "restore/model_format.h"

namespace zelt {

/// A word whose restored form was a close choice.
struct TRestoreChoice {
  std::size_t Begin = 0;                     ///< in the restored line, UTF-16 units
  std::size_t Length = 0;                    ///< of the restored word
  std::u16string Input;                      ///< the Greeklish word
  std::vector<std::u16string> Alternatives;  ///< runner-up forms, best first, cased as the word
};

/// A restored line and the words worth a second look.
struct TRestoredLine {
  std::u16string Text;
  std::vector<TRestoreChoice> Close;
};

namespace restore {
struct TCandidate;
struct TModel;
struct TModelData;
}  // namespace restore

/// Working memory of RestoreLine kept between lines: the candidates of words
/// already seen, so a text is looked up once per distinct word. What it
/// holds is bounded, also within one long line.
class TRestoreScratch {
 public:
  TRestoreScratch();
  ~TRestoreScratch();
  /// Whether RestoreLine reports the close choices (the default); a caller
  /// that only wants the text saves their forms.
  void SetCloseChoices(bool wanted);

 private:
  friend class TRestorer;
  struct TState;
  std::unique_ptr<TState> state_;
};

/// How the restorer weighs its evidence; the defaults are the tuned values.
struct TRestoreTuning {
  float ChannelWeight = 1.1f;         ///< cost of spelling a form the way it was typed
  float LanguageWeight = 1.0f;        ///< word and word-pair costs
  std::size_t CandidatesPerWord = 3;  ///< forms the sentence decoder weighs per word
  float CloseMargin = 2.5f;           ///< a runner-up this close (in nats) is reported
  float ShorthandCost = 1.0f;  ///< spelling cost of a shorthand's expansion ("gt" γιατί)
};

/// Model bytes that stay where they are for as long as the object lives:
/// a mapped file, or a copy in memory.
class TModelBytes {
 public:
  virtual ~TModelBytes() = default;
  virtual std::string_view Bytes() const = 0;
};

/// Model bytes held in memory.
class TModelInMemory final : public TModelBytes {
 public:
  explicit TModelInMemory(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string_view Bytes() const override { return bytes_; }

 private:
  std::string bytes_;
};

class TRestorer {
 public:
  /// A restorer on model bytes, used where they lie (it keeps `bytes`);
  /// nothing, with the cause in `error`, when they are not a well-formed
  /// model (restore::ViewModel). Takes no more time than computing the
  /// checksum, and none without it: damaged bytes that pass then restore
  /// badly, but never lead outside them.
  static std::optional<TRestorer> FromModel(
      std::unique_ptr<const TModelBytes> bytes, std::string* error,
      restore::TChecksum checksum = restore::TChecksum::Verify);

  /// The same on a copy of `bytes`.
  static std::optional<TRestorer> FromModel(
      std::string_view bytes, std::string* error,
      restore::TChecksum checksum = restore::TChecksum::Verify);

  /// The same on a model in plain form (restore::ParseModel), written out first.
  static std::optional<TRestorer> FromModelData(const restore::TModelData& data,
                                                std::string* error);

  TRestorer(TRestorer&&) noexcept;
  TRestorer& operator=(TRestorer&&) noexcept;
  ~TRestorer();

  /// Restores one line (without its line end). With `preserveHtml`, HTML tags
  /// and entities are copied unchanged. A line of more than 65536 units is
  /// restored in pieces cut after sentences (or words), each as a line of
  /// its own.
  TRestoredLine RestoreLine(std::u16string_view line, bool preserveHtml) const;

  /// The same, reusing `scratch` (one per thread) for speed.
  void RestoreLine(std::u16string_view line, bool preserveHtml, TRestoreScratch& scratch,
                   TRestoredLine& out) const;

  /// Changes the weights (for measuring); words cached in a scratch keep their candidates.
  void SetTuning(const TRestoreTuning& tuning);

  /// Bytes of the model it uses (nothing else it holds grows with the model).
  std::size_t MemoryBytes() const;

  /// Word forms in the model.
  std::size_t FormCount() const;

 private:
  explicit TRestorer(std::unique_ptr<restore::TModel> model);
  // Restores a line of at most a piece's length.
  void RestorePiece(std::u16string_view line, bool preserveHtml, TRestoreScratch::TState& s,
                    TRestoredLine& out) const;
  std::unique_ptr<restore::TModel> model_;
};

}  // namespace zelt
