// The restore model reader on arbitrary bytes. The sections are read with
// the checksum ignored, or the fuzzer would never get past it; the checksum
// may then only add a refusal. A restorer uses any bytes the in-place view
// takes, whatever their insides, and restores a few lines within bounds; a
// model read in full writes back to bytes that read back the same. A packed
// model unpacks to a model that passes the same checks, or is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "restore/model_format.h"
#include "restore/restorer.h"

namespace {

using namespace zelt;

void Check(std::string_view bytes) {
  constexpr std::string_view kDamaged = "the model file is damaged: its checksum does not match";
  std::string error, checkedError, viewError;
  if (bytes.starts_with(restore::kPackedModelMagic)) {
    const std::string unpacked = restore::UnpackModel(bytes, &error, restore::TChecksum::Ignore);
    const std::string checked = restore::UnpackModel(bytes, &checkedError);
    ZELT_FUZZ_CHECK(unpacked.empty() != error.empty());
    ZELT_FUZZ_CHECK(checked == unpacked || (checked.empty() && checkedError == kDamaged));
    if (!unpacked.empty()) {
      ZELT_FUZZ_CHECK(restore::ParseModel(unpacked, &error).has_value());
      Check(unpacked);
    }
    return;
  }
  const std::optional<restore::TModelData> model =
      restore::ParseModel(bytes, &error, restore::TChecksum::Ignore);
  const bool checked = restore::ParseModel(bytes, &checkedError).has_value();
  const bool viewed = restore::ViewModel(bytes, &viewError, restore::TChecksum::Ignore).has_value();
  if (!model) {
    ZELT_FUZZ_CHECK(!error.empty());
    ZELT_FUZZ_CHECK(!checked && (checkedError == error || checkedError == kDamaged));
  } else {
    ZELT_FUZZ_CHECK(viewed && (checked || checkedError == kDamaged));
    // Written out (when it can be indexed), it reads back to the same bytes.
    const std::string again = restore::SerializeModel(*model);
    if (!again.empty()) {
      const std::optional<restore::TModelData> reread = restore::ParseModel(again, &error);
      ZELT_FUZZ_CHECK(reread && restore::SerializeModel(*reread) == again);
    }
  }
  if (!viewed) return;

  const std::optional<TRestorer> restorer =
      TRestorer::FromModel(bytes, &error, restore::TChecksum::Ignore);
  ZELT_FUZZ_CHECK(restorer.has_value());
  constexpr std::u16string_view kLines[] = {
      u"Kalimera se olous",
      u"POTE 8a er8eis? Pou pas;",
      u"<b>den</b> erxete pote &amp; 1os, 2024",
      u"hello world, it's Maria's tsipouro",
      u"",
  };
  TRestoreScratch scratch;
  TRestoredLine reused;
  for (const bool html : {false, true})
    for (const std::u16string_view line : kLines) {
      const TRestoredLine restored = restorer->RestoreLine(line, html);
      ZELT_FUZZ_CHECK(restored.Text.empty() == line.empty());
      for (const TRestoreChoice& c : restored.Close)
        ZELT_FUZZ_CHECK(c.Begin + c.Length <= restored.Text.size() && !c.Input.empty());
      restorer->RestoreLine(line, html, scratch, reused);
      ZELT_FUZZ_CHECK(reused.Text == restored.Text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes);
  // Once more with the header's size (64 bits after the magic line) made the
  // input's, so that inputs a mutation made longer or shorter reach the
  // sections as well.
  if (size < restore::kModelHeaderSize) return 0;
  std::string sized(bytes);
  for (std::size_t i = 0; i < 8; ++i)
    sized[restore::kModelMagic.size() + i] = static_cast<char>(std::uint64_t(size) >> (8 * i));
  if (sized != bytes) Check(sized);
  return 0;
}
