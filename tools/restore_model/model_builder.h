#pragma once
// Building a restorer model from its sources: Greek word forms, aligned
// Greek/Greeklish sentences, more Greek text and English words.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "restore/model_format.h"

namespace zelt::restore {

struct TModelSources {
  std::vector<std::u16string> Dictionary;  ///< Greek word forms, any case
  /// Sentence pairs (Greek, Greeklish): word frequencies, word pairs and how
  /// Greeklish spells each Greek letter.
  std::vector<std::pair<std::u16string, std::u16string>> Pairs;
  /// Greek sentences without their Greeklish: word frequencies and word
  /// pairs, as the pairs' Greek side counts.
  std::vector<std::u16string> Sentences;
  /// More running Greek text: frequencies of words the other sources know,
  /// mixed into those of the sentences with a small weight.
  std::vector<std::u16string> GreekText;
  std::vector<std::string> English;  ///< English words; only lower-case a-z ones are used
};

struct TModelBuildReport {
  std::size_t Forms = 0;
  std::size_t WordPairs = 0;     ///< distinct word pairs stored
  std::size_t AlignedWords = 0;  ///< Greek/Greeklish word pairs whose keys agree
  std::size_t UnalignedWords = 0;
  std::vector<std::string> UnalignedExamples;  ///< "greek greeklish", UTF-8, a few
};

/// The model for `sources`. Deterministic: the same sources give the same model.
TModelData BuildModelData(const TModelSources& sources, TModelBuildReport* report = nullptr);

/// Its bytes as the restorer uses them (SerializeModel).
std::string BuildModel(const TModelSources& sources, TModelBuildReport* report = nullptr);

}  // namespace zelt::restore
