#pragma once
// Reading the restore model's file: its first bytes decide whether the rest
// is read at all, so a file that is no model, or not the size its header
// announces, is refused at once whatever its size.

#include <string>

namespace zelt {

/// Reads the regular file `name` whole into `bytes` once its magic line and
/// the size its header announces are right (restore::CheckModelHeader). False,
/// with the cause in `error`, when it cannot be read or is refused: the
/// system's reason or the model's fault. The sections are left to ParseModel.
bool ReadModelFile(const std::string& name, std::string& bytes, std::string& error);

}  // namespace zelt
