#pragma once
// The restore model's file, mapped into memory and used where it lies: its
// first bytes decide whether it is mapped at all, so a file that is no model,
// or not the size its header announces, is refused at once whatever its size.

#include <memory>
#include <string>
#include <string_view>

#include "restore/restorer.h"

namespace zelt {

/// A model file mapped read-only; unmapped when destroyed.
class TMappedModel final : public TModelBytes {
 public:
  /// Maps the regular file `name` once its magic line and the size its
  /// header announces are right (restore::CheckModelHeader); nothing, with
  /// the cause in `error` (the system's reason or the model's fault), when it
  /// cannot be read or is refused. The sections are left to restore::ViewModel.
  /// `whole`: all of it is to be read at once (for the checksum), so the
  /// pages of a model are mapped in one go rather than as they are touched;
  /// not those of a packed one, of which only the header is read once its
  /// unpacked model is kept.
  static std::unique_ptr<TMappedModel> Map(const std::string& name, std::string& error,
                                           bool whole = false);

  TMappedModel(const TMappedModel&) = delete;
  TMappedModel& operator=(const TMappedModel&) = delete;
  ~TMappedModel() override;

  std::string_view Bytes() const override { return {data_, size_}; }

 private:
  TMappedModel(const char* data, std::size_t size) : data_(data), size_(size) {}
  const char* data_;
  std::size_t size_;
};

/// The model to use for the packed model `packed` (restore::UnpackModel):
/// the one kept in `cacheDir` from an earlier run, mapped, when there is one;
/// else unpacked now, and kept there for the next run (written whole under a
/// new name and then renamed, so no run sees half of it; unpacked models of
/// other packed ones are removed). A cache that cannot be written costs only
/// the time to unpack again. Nothing, with the cause in `error`, when the
/// packed model is damaged. `whole`: the kept model's checksum is verified
/// too (a damaged one is made again), so the result needs no other check.
std::unique_ptr<TModelBytes> UnpackedModel(std::string_view packed, const std::string& cacheDir,
                                           std::string& error, bool whole = false);

}  // namespace zelt
